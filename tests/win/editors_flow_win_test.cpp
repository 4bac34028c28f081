// The editors of the lines that watch the window (the find-image editor's
// wait and labels, the find-colour and flow editors, a random delay) with
// real windows: what each refuses, the exact line it appends, and that the
// lines pass `check` and run through a real worker into a probe window.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "editor_rig.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_picture.h"
#include "probe_process.h"
#include "probe_protocol.h"
#include "ui/editors/editor_lines.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {
namespace {

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

std::wstring WriteScript(const std::string& utf8) {
  const std::wstring path = TempFilePath(L"editors-flow-script");
  std::string error;
  EXPECT_TRUE(WriteWholeFile(Narrow(path), Utf8ToCp936(utf8), error)) << error;
  return path;
}

// The left button downs posted to the probe window called `name`.
std::vector<ProbeRecord> PressesOn(const ProbeProcess& probe, const std::string& name) {
  std::vector<ProbeRecord> presses;
  for (const ProbeRecord& r : Only(probe.Records(), WM_LBUTTONDOWN, WM_LBUTTONDOWN)) {
    if (r.window == name && !r.sent) presses.push_back(r);
  }
  return presses;
}

// Where the client area of `window` starts on the screen now.
POINT ClientOrigin(HWND window) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  return origin;
}

class EditorsFlow : public EditorRig {
 protected:
  // A probe above the other windows at a place of its own.
  std::unique_ptr<ProbeProcess> StartProbe(const wchar_t* title, const std::wstring& options = L"") {
    auto probe = std::make_unique<ProbeProcess>(title, 1, 20000, options);
    if (!probe->Ready()) return nullptr;
    SetWindowPos(probe->Hwnd("top"), HWND_TOPMOST, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    PumpEditors();
    return probe;
  }
  // Checks and runs `script` into the probe's window; the run's exit code.
  static DWORD CheckAndRun(const std::string& script, const ProbeProcess& probe) {
    const std::wstring path = WriteScript(script);
    const CliResult checked = RunCli(L"check \"" + path + L"\"");
    EXPECT_EQ(checked.exitCode, 0u) << checked.out << checked.err;
    const CliResult ran =
        RunCli(L"run \"" + path + L"\" --hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(probe.Hwnd("top"))),
               120000);
    EXPECT_EQ(ran.exitCode, 0u) << ran.out << ran.err;
    DeleteFileW(path.c_str());
    return ran.exitCode;
  }
};

TEST_F(EditorsFlow, FindImageEditorWritesItsWaitAndLabelsAndRefusesWhatALineCannotCarry) {
  main_.Script().SetActionText("标签,进入\r\n标签,重来\r\n");
  Press(kFindImageEditorButton);
  FindImageEditor* editor = main_.Editors().FindImage();
  ASSERT_NE(editor, nullptr);
  editor->SetTemplate(MakeImage(5, 3));
  savePath_ = Narrow(TempFilePath(L"wait-template")) + ".bmp";
  const struct {
    std::string wait, found, notFound;
    int box;
  } refused[] = {
      {"abc", "", "", kFindWaitEdit},
      {"", "a,b", "", kFindFoundEdit},
      {"", "", "x\r\ny", kFindNotFoundEdit},
  };
  for (const auto& c : refused) {
    Type(*editor, kFindWaitEdit, c.wait);
    Type(*editor, kFindFoundEdit, c.found);
    Type(*editor, kFindNotFoundEdit, c.notFound);
    Click(*editor, kFindSaveButton);
    EXPECT_EQ(editor->NoteBox(), editor->Control(c.box)) << c.wait << c.found;
    EXPECT_FALSE(editor->NoteText().empty());
  }
  EXPECT_TRUE(folders_.empty()) << "no file is asked for while the boxes are wrong";
  EXPECT_TRUE(prompts_.empty());
  // The labels the script has, offered for each label box.
  menuChoice_ = 1;
  Click(*editor, kFindNotFoundMenu);
  menuChoice_ = 0;
  Click(*editor, kFindFoundMenu);
  ASSERT_EQ(menus_.size(), 2u);
  EXPECT_EQ(menus_[0], (std::vector<std::string>{"进入", "重来"}));
  EXPECT_EQ(WindowText(editor->Control(kFindFoundEdit)), "进入");
  EXPECT_EQ(WindowText(editor->Control(kFindNotFoundEdit)), "重来");
  Type(*editor, kFindWaitEdit, "3000");
  Click(*editor, kFindNoClick);
  Click(*editor, kFindSaveButton);
  EXPECT_EQ(main_.Script().ActionText(),
            "标签,进入\r\n标签,重来\r\n找图," + savePath_ + ",不点击,0,3000,进入,重来\r\n");
  EXPECT_EQ(main_.Editors().FindImage(), nullptr);
  DeleteFileW(Widen(savePath_).c_str());
}

TEST_F(EditorsFlow, FlowEditorOffersTheScriptsLabelsAndRefusesBadNamesBesideTheirBox) {
  main_.Script().SetActionText("标签,开始\r\n鼠标左键单击,1,1\r\n标签,再来\r\n");
  Press(kFlowEditorButton);
  FlowEditor* editor = main_.Editors().Flow();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(WindowText(editor->Handle()), "编辑流程动作");
  const struct {
    std::string name;
    std::string note;
  } refused[] = {
      {"", "标签名不能为空"},
      {"a,b", "标签名中不能有英文逗号“,”（脚本用它分隔各项）"},
      {"开始", "脚本中已经有标签“开始”：同名的标签只能有一个"},
  };
  for (const auto& c : refused) {
    Type(*editor, kFlowLabelEdit, c.name);
    Click(*editor, kFlowOk);
    EXPECT_EQ(editor->NoteBox(), editor->Control(kFlowLabelEdit)) << c.name;
    EXPECT_EQ(editor->NoteText(), c.note);
  }
  Type(*editor, kFlowLabelEdit, "结束");
  Click(*editor, kFlowOk);
  EXPECT_EQ(main_.Editors().Flow(), nullptr);

  Press(kFlowEditorButton);
  editor = main_.Editors().Flow();
  menuChoice_ = 1;
  Click(*editor, kFlowJumpMenu);
  ASSERT_EQ(menus_.size(), 1u);
  EXPECT_EQ(menus_[0], (std::vector<std::string>{"开始", "再来", "结束"})) << "the label just added too";
  EXPECT_EQ(WindowText(editor->Control(kFlowJumpEdit)), "再来");
  EXPECT_TRUE(SendMessageW(editor->Control(kFlowJumpRadio), BM_GETCHECK, 0, 0) == BST_CHECKED);
  Type(*editor, kFlowTimesEdit, "x");
  Click(*editor, kFlowOk);
  EXPECT_EQ(editor->NoteBox(), editor->Control(kFlowTimesEdit));
  Type(*editor, kFlowTimesEdit, "3");
  Click(*editor, kFlowOk);
  EXPECT_TRUE(prompts_.empty());
  EXPECT_EQ(main_.Script().ActionText(), "标签,开始\r\n鼠标左键单击,1,1\r\n标签,再来\r\n标签,结束\r\n跳转,再来,3\r\n");

  // Without labels the menu has nothing to offer, and says so.
  main_.Script().SetActionText("");
  Press(kFlowEditorButton);
  Click(*main_.Editors().Flow(), kFlowJumpMenu);
  EXPECT_EQ(menus_.size(), 1u);
  EXPECT_EQ(prompts_, std::vector<std::string>{std::string(kNoLabelsMessage)});
}

TEST_F(EditorsFlow, DelayEditorTakesARange) {
  Press(kDelayEditorButton);
  DelayEditor* editor = main_.Editors().Delay();
  Type(*editor, kDelayMsEdit, "800～300");
  Click(*editor, kDelayOk);
  Press(kDelayEditorButton);
  editor = main_.Editors().Delay();
  Type(*editor, kDelayMsEdit, "300~x");
  Click(*editor, kDelayOk);
  EXPECT_EQ(editor->NoteBox(), editor->Control(kDelayMsEdit));
  EXPECT_EQ(main_.Script().ActionText(), "延时,300~800,毫秒\r\n");
}

// The points clicked on the frozen screen carry the colours it showed, even
// after the window changed beneath the overlay; the area dragged is in the
// client coordinates of the window under it; the line finds the pattern in
// the probe and clicks its first point.
TEST_F(EditorsFlow, FindColourPointsComeFromTheFrozenScreenAndTheLineFindsThem) {
  std::unique_ptr<ProbeProcess> probe = StartProbe(L"Editors find colour");
  ASSERT_NE(probe, nullptr);
  Press(kFindColourEditorButton);
  FindColourEditor* editor = main_.Editors().FindColour();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(WindowText(editor->Handle()), "编辑找色动作");
  SetWindowPos(editor->Handle(), HWND_TOP, 620, 300, 0, 0, SWP_NOSIZE);
  Type(*editor, kColourToleranceEdit, "040404");  // the points' tolerance from now on
  Click(*editor, kColourPickButton);
  CaptureOverlay& overlay = editor->Overlay();
  ASSERT_TRUE(PumpUntil([&] { return overlay.Ready() || !overlay.IsOpen(); }, 5000));
  ASSERT_TRUE(overlay.Ready());
  EXPECT_TRUE(overlay.Picking());
  EXPECT_FALSE(IsWindowVisible(editor->Handle()));

  // The picture goes from the real screen: the frozen one still has it.
  probe->ShowPicture(false);
  Sleep(300);
  const POINT picture = ClientOrigin(probe->Hwnd("picture"));
  const auto click = [&](int x, int y) {
    const LPARAM at = MAKELPARAM(picture.x + x, picture.y + y);
    SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(overlay.Handle(), WM_LBUTTONUP, 0, at);
    PumpEditors();
  };
  click(10, 80);
  click(12, 80);
  click(12, 80);  // a place already picked is not taken twice
  click(10, 83);
  click(30, 40);
  // The area: a drag around the picture.
  const POINT from{picture.x - 4, picture.y - 4}, to{picture.x + 61, picture.y + 101};
  SetCursorPos(from.x, from.y);
  SendMessageW(overlay.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  SetCursorPos(to.x, to.y);
  PumpUntil([] { return false; }, 200);
  SendMessageW(overlay.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  PumpEditors();
  EXPECT_TRUE(overlay.IsOpen()) << "picking goes on until a right click";
  EXPECT_EQ(overlay.Marks().size(), 4u);
  SendMessageW(overlay.Handle(), WM_RBUTTONUP, 0, 0);
  PumpEditors();
  EXPECT_FALSE(overlay.IsOpen());
  EXPECT_TRUE(IsWindowVisible(editor->Handle()));

  HWND list = editor->Control(kColourPointList);
  ASSERT_EQ(ListView_GetItemCount(list), 4);
  const struct {
    std::string offset;
    POINT at;
  } rows[] = {{"0,0", {10, 80}}, {"2,0", {12, 80}}, {"0,3", {10, 83}}, {"20,-40", {30, 40}}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ListViewCell(list, i, 0), rows[i].offset) << i;
    EXPECT_EQ(ListViewCell(list, i, 1), Hex(probe::PictureColour(rows[i].at.x, rows[i].at.y))) << i;
    EXPECT_EQ(ListViewCell(list, i, 2), "040404") << i;
  }
  // The last point goes; the second is found exactly.
  ListView_SetItemState(list, 3, LVIS_SELECTED, LVIS_SELECTED);
  Click(*editor, kColourRemoveButton);
  ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  Type(*editor, kColourToleranceEdit, "1x");
  Click(*editor, kColourToleranceButton);
  EXPECT_EQ(editor->NoteBox(), editor->Control(kColourToleranceEdit));
  Type(*editor, kColourToleranceEdit, "");
  Click(*editor, kColourToleranceButton);
  ASSERT_EQ(ListView_GetItemCount(list), 3);
  EXPECT_EQ(ListViewCell(list, 1, 2), "精确");

  const POINT top = ClientOrigin(probe->Hwnd("top"));
  const std::string area = std::to_string(from.x + 1 - top.x) + "," + std::to_string(from.y + 1 - top.y) + "," +
                           std::to_string(to.x - 2 - top.x) + "," + std::to_string(to.y - 2 - top.y);
  EXPECT_EQ(WindowText(editor->Control(kColourAreaEdit)), area);
  Type(*editor, kColourWaitEdit, "2000");
  Click(*editor, kColourOk);
  EXPECT_TRUE(prompts_.empty()) << prompts_.front();
  const std::string colours = Hex(probe::PictureColour(10, 80)) + "-040404|2:0:" + Hex(probe::PictureColour(12, 80)) +
                              "|0:3:" + Hex(probe::PictureColour(10, 83)) + "-040404";
  const std::string script = main_.Script().ActionText();
  ASSERT_EQ(script, "找色," + area + "," + colours + ",左键单击,2000\r\n");

  probe->ShowPicture(true);
  ASSERT_EQ(CheckAndRun(script, *probe), 0u);
  const std::vector<ProbeRecord> presses = PressesOn(*probe, "picture");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].lParam, MAKELPARAM(10, 80));
}

// A script made with the editors alone: a label, a find that waits for a
// picture that shows later and goes on at a label, a random delay it skips.
// It passes `check`, and the run clicks the picture once it shows.
TEST_F(EditorsFlow, AWaitingFindMadeWithTheEditorsPassesCheckAndClicksOnceThePictureShows) {
  std::unique_ptr<ProbeProcess> probe = StartProbe(L"Editors waiting find", L"--picture-after 1500");
  ASSERT_NE(probe, nullptr);
  Press(kFlowEditorButton);
  Type(*main_.Editors().Flow(), kFlowLabelEdit, "等");
  Click(*main_.Editors().Flow(), kFlowOk);

  Press(kFindImageEditorButton);
  FindImageEditor* find = main_.Editors().FindImage();
  find->SetTemplate(CutProbePicture(10, 80, 30, 8));
  Type(*find, kFindWaitEdit, "15000");
  Type(*find, kFindFoundEdit, "完");
  Type(*find, kFindNotFoundEdit, "等");
  savePath_ = Narrow(TempFilePath(L"waiting-find")) + ".bmp";
  Click(*find, kFindSaveButton);

  Press(kDelayEditorButton);
  Type(*main_.Editors().Delay(), kDelayMsEdit, "10~20");
  Click(*main_.Editors().Delay(), kDelayOk);
  Press(kFlowEditorButton);
  Type(*main_.Editors().Flow(), kFlowLabelEdit, "完");
  Click(*main_.Editors().Flow(), kFlowOk);
  EXPECT_TRUE(prompts_.empty());
  const std::string script = main_.Script().ActionText();
  ASSERT_EQ(script, "标签,等\r\n找图," + savePath_ + ",左键单击,0,15000,完,等\r\n延时,10~20,毫秒\r\n标签,完\r\n");

  ASSERT_EQ(CheckAndRun(script, *probe), 0u);
  const std::vector<PictureChange> changes = probe->PictureChanges();
  ASSERT_FALSE(changes.empty());
  const std::vector<ProbeRecord> presses = PressesOn(*probe, "picture");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_GE(presses[0].microseconds, changes[0].microseconds) << "not before the picture showed";
  EXPECT_EQ(presses[0].lParam, MAKELPARAM(10, 80));
  DeleteFileW(Widen(savePath_).c_str());
}

}  // namespace
}  // namespace vorrel::testing

// Each row's own values in the real main window: imported from a file,
// edited in place, kept with their row, typed by "开始" into each window,
// and exported only after the user agreed.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "list_view_text.h"
#include "message_pump.h"
#include "probe_process.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "values_file_cases.h"

namespace vorrel::testing {
namespace {

class MainWindowValues : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& t, const std::string&, UINT) { shown.push_back(t); };
    hooks.askFile = [this](HWND, bool, std::string& path) {
      if (files.empty()) return false;
      path = files.front();
      files.pop_front();
      return true;
    };
    hooks.askYesNo = [this](const std::string&, const std::string&) {
      ++questions;
      return agree;
    };
    window = std::make_unique<MainWindow>(log, hooks);
    ASSERT_TRUE(window->Create());
    PumpFor(0);
  }
  void TearDown() override {
    EXPECT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 30000));
    window.reset();
  }

  void Command(int id) { SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  std::string Cell(int row, int column) const { return ListViewCell(window->Control(kTargetList), row, column); }

  RunLog log;
  std::unique_ptr<MainWindow> window;
  std::vector<std::string> shown;
  std::deque<std::string> files;
  bool agree = false;
  int questions = 0;
};

std::string TempFile(const wchar_t* stem, const std::string& bytes) {
  const std::string path = Narrow(TempFilePath(stem));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, bytes, error)) << error;
  return path;
}

TEST_F(MainWindowValues, ImportedAndEditedValuesAreTypedIntoEachWindowAndExportedOnlyWhenAgreed) {
  ProbeProcess probe(L"Values GUI probe", 3);
  ASSERT_TRUE(probe.Ready());
  for (const char* edit : {"edit#1", "edit#2", "edit#3"}) {
    window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(probe.Hwnd(edit)));
  }
  // Four lines for three rows: the last is left out, and the user is told.
  files = {TempFile(L"values-in", Utf8ToCp936("甲\tone\r\n乙\ttwo\r\n丙\tthree\r\n丁\r\n"))};
  Command(kImportValuesItem);
  EXPECT_EQ(Cell(0, kColumnValues), "甲 | one");
  EXPECT_EQ(Cell(2, kColumnValues), "丙 | three");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("多 1 行"), std::string::npos) << shown[0];

  // Edited in place: Tab separates the fields, Enter keeps them.
  window->Targets().EditRowValues(1);
  HWND editor = window->Targets().ValuesEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(WindowText(editor), "乙\ttwo");
  SetWindowTextW(editor, L"戊");
  SendMessageW(editor, EM_SETSEL, 1, 1);
  for (wchar_t c : std::wstring(L"\tfive")) SendMessageW(editor, WM_CHAR, c, 0);
  SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(window->Targets().ValuesEditor(), nullptr);
  EXPECT_EQ(Cell(1, kColumnValues), "戊 | five");
  // Escape leaves them as they were.
  window->Targets().EditRowValues(2);
  SetWindowTextW(window->Targets().ValuesEditor(), L"nothing");
  SendMessageW(window->Targets().ValuesEditor(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Cell(2, kColumnValues), "丙 | three");

  window->Script().SetActionText("键盘输入字符,{参数}-{参数2}\r\n");
  SendMessageW(window->Control(kStartButton), BM_CLICK, 0, 0);
  const auto typed = [&] {
    return probe.EditText("top#1") == "甲-one" && probe.EditText("top#2") == "戊-five" &&
           probe.EditText("top#3") == "丙-three";
  };
  EXPECT_TRUE(PumpUntil(typed, 20000)) << probe.EditText("top#1") << " " << probe.EditText("top#2") << " "
                                       << probe.EditText("top#3");
  for (const RunLogRow& row : log.Rows()) {
    EXPECT_EQ(row.message.find("one"), std::string::npos) << row.message;
    EXPECT_EQ(row.message.find("five"), std::string::npos) << row.message;
  }

  // Deleting the first row, selected alone as a click selects it: the
  // others keep their values as they move up.
  ListView_SetItemState(window->Control(kTargetList), -1, 0, LVIS_SELECTED);
  ListView_SetItemState(window->Control(kTargetList), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SendMessageW(window->Control(kDeleteTargetButton), BM_CLICK, 0, 0);
  EXPECT_EQ(Cell(0, kColumnValues), "戊 | five");

  // The export asks first; no means no file at all.
  const std::string out = Narrow(TempFilePath(L"values-out"));
  files = {out};
  Command(kExportValuesItem);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(files.size(), 1u) << "no file asked for";
  agree = true;
  Command(kExportValuesItem);
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(out, bytes, error)) << error;
  EXPECT_EQ(Cp936ToUtf8(bytes), "戊\tfive\r\n丙\tthree\r\n");
  DeleteFileW(Widen(out).c_str());
}

// "导入参数" reads each encoding Notepad saves; a file that is no text
// whole says why and leaves the rows' values as they were.
TEST_F(MainWindowValues, ImportReadsEveryEncodingAndRefusesWhatIsNoText) {
  ProbeProcess probe(L"Values import probe", 2);
  ASSERT_TRUE(probe.Ready());
  for (const char* edit : {"edit#1", "edit#2"})
    window->Targets().AddPickedWindow(reinterpret_cast<intptr_t>(probe.Hwnd(edit)));
  for (const testcases::ValuesFileCase& c : testcases::AccountValuesFiles()) {
    window->Targets().EditRowValues(0);
    SetWindowTextW(window->Targets().ValuesEditor(), L"old");
    SendMessageW(window->Targets().ValuesEditor(), WM_KEYDOWN, VK_RETURN, 0);
    files = {TempFile(L"values-import", c.bytes)};
    const std::string path = files.front();
    Command(kImportValuesItem);
    EXPECT_EQ(Cell(0, kColumnValues), "甲账号 | secretQ1") << c.encoding;
    EXPECT_EQ(Cell(1, kColumnValues), "乙账号 | secretQ2") << c.encoding;
    EXPECT_EQ(shown, std::vector<std::string>{}) << c.encoding;
    DeleteFileW(Widen(path).c_str());
  }
  files = {TempFile(L"values-unmarked", testcases::Utf16Bytes(u"丙\tx\r\n丁\ty\r\n", false, false))};
  const std::string path = files.front();
  Command(kImportValuesItem);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("无法读取参数文件"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("零字节"), std::string::npos) << shown[0];
  EXPECT_EQ(Cell(0, kColumnValues), "甲账号 | secretQ1");
  EXPECT_EQ(Cell(1, kColumnValues), "乙账号 | secretQ2");
  DeleteFileW(Widen(path).c_str());
}

}  // namespace
}  // namespace vorrel::testing

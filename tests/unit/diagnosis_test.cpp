#include "engine/diagnosis.h"

#include <gtest/gtest.h>

#include <functional>

#include "automation/image/bitmap_file.h"
#include "automation/keyboard_receiver.h"
#include "automation/window_messages.h"
#include "engine/diagnosis_templates.h"
#include "fake_diagnosis.h"

namespace vorrel::testing {
namespace {

constexpr Severity kStands = Severity::kStandsInTheWay;
constexpr Severity kNote = Severity::kNote;

// The text of the first finding of `kind`, or "" when there is none.
std::string TextOf(const WindowDiagnosis& d, FindingKind kind) {
  for (const Finding& f : d.findings) {
    if (f.kind == kind) return f.text;
  }
  return "";
}

TEST(Diagnosis, AWindowThatWillWorkHasNothingToSay) {
  DiagnosisRig rig;
  EXPECT_TRUE(rig.Diagnose().findings.empty());
  EXPECT_FALSE(rig.Diagnose().StandsInTheWay());
}

TEST(Diagnosis, TheWindowItself) {
  struct Case {
    const char* what;
    std::function<void(DiagnosisRig&)> make;
    std::vector<Seen> seen;
    std::string text;  // of the first finding, when given
  } cases[] = {
      {"closed", [](DiagnosisRig& r) { r.fake.window(r.top).alive = false; },
       {{FindingKind::kMissing, kStands, 0}},
       "没有这个窗口：它已经关闭，或者句柄不对"},
      {"hung", [](DiagnosisRig& r) { r.fake.window(r.top).hung = true; },
       {{FindingKind::kNotAnswering, kStands, 0}},
       "窗口 2 秒内没有回应：它的程序正忙或已卡住，运行时每个动作都要等它；按键去向、截图和找图这次没有检查"},
      {"minimised", [](DiagnosisRig& r) { r.Minimise(r.top); },
       {{FindingKind::kMinimised, kNote, 0}},
       "窗口已最小化：消息照常送达，但截不到它的画面，找图行找不到任何图片"},
      {"hidden", [](DiagnosisRig& r) { r.fake.window(r.top).visible = false; },
       {{FindingKind::kHidden, kNote, 0}},
       "窗口已隐藏：按键照常送达，点击找不到看得见的控件就不会送出，截图要靠系统替它画出画面"},
      {"higher rights",
       [](DiagnosisRig& r) { r.facts.integrity[r.fake.window(r.top).processId] = kIntegrityHigh; },
       {{FindingKind::kHigherRights, kStands, 0}},
       "窗口所属的程序以更高的权限运行（高，本程序是中）：Windows 会丢掉发给它的点击和按键，运行却照样显示已发送；"
       "请以管理员身份运行本程序"},
      {"the system's own", [](DiagnosisRig& r) {
         r.facts.own = kIntegrityHigh;
         r.facts.integrity[r.fake.window(r.top).processId] = kIntegritySystem;
       },
       {{FindingKind::kHigherRights, kStands, 0}},
       "窗口所属的程序以更高的权限运行（系统，本程序是高）：Windows 会丢掉发给它的点击和按键，运行却照样显示已发送；"
       "请以管理员身份运行本程序"},
      {"lower rights", [](DiagnosisRig& r) {
         r.facts.own = kIntegrityHigh;
       },
       {}, ""},
      {"rights that cannot be read", [](DiagnosisRig& r) { r.facts.integrity.clear(); },
       {{FindingKind::kRightsUnknown, kNote, 0}},
       "读不到窗口所属程序的权限级别（以管理员身份运行的程序常常如此）：若它的权限比本程序（中）高，Windows "
       "会丢掉发给它的点击和按键"},
      {"rights that cannot be read, ours high", [](DiagnosisRig& r) {
         r.facts.integrity.clear();
         r.facts.own = kIntegrityHigh;
       },
       {}, ""},
      {"our own rights unknown", [](DiagnosisRig& r) {
         r.facts.own.reset();
         r.facts.integrity[r.fake.window(r.top).processId] = kIntegrityHigh;
       },
       {}, ""},
      {"scaled", [](DiagnosisRig& r) { r.facts.dpi[r.top] = 144; },
       {{FindingKind::kScale, kNote, 0}},
       "窗口按 144 DPI（150%）显示，系统是 96 DPI（100%）：脚本里的坐标和找图的图片若是按系统的缩放做的，会对不上"},
      {"made at another scale", [](DiagnosisRig& r) { r.scriptDpi = 120; },
       {{FindingKind::kScale, kNote, 0}},
       "窗口按 96 DPI（100%）显示，脚本是按 120 DPI（125%）做的：脚本里的坐标和找图的图片会对不上"},
      {"made at its scale", [](DiagnosisRig& r) {
         r.scriptDpi = 144;
         r.facts.dpi[r.top] = 144;
       },
       {}, ""},
      {"no pixels", [](DiagnosisRig& r) { r.graphics.pictures.erase(r.top); },
       {{FindingKind::kNoPicture, kNote, 0}},
       "截不到窗口的画面（系统没有给出窗口画面）：找图行找不到任何图片"},
      {"one colour", [](DiagnosisRig& r) { r.graphics.pictures[r.top] = MakeImage(400, 300); },
       {{FindingKind::kOneColour, kNote, 0}},
       "窗口的画面截下来是一片纯色（000000）：若窗口里本该有图案，就是系统不肯复制它的画面（显卡直接画的画面常常如此），"
       "找图行找不到任何图片"},
      {"hung and hidden, all said, nothing captured", [](DiagnosisRig& r) {
         r.fake.window(r.top).hung = true;
         r.fake.window(r.top).visible = false;
         r.facts.dpi[r.top] = 120;
       },
       {{FindingKind::kNotAnswering, kStands, 0}, {FindingKind::kHidden, kNote, 0}, {FindingKind::kScale, kNote, 0}},
       ""},
  };
  for (const Case& c : cases) {
    DiagnosisRig rig;
    c.make(rig);
    const WindowDiagnosis d = rig.Diagnose();
    EXPECT_EQ(SeenOf(d), c.seen) << c.what;
    if (!c.text.empty() && !d.findings.empty()) {
      EXPECT_EQ(d.findings[0].text, c.text) << c.what;
    }
    EXPECT_EQ(d.StandsInTheWay(), !c.seen.empty() && c.seen[0].severity == kStands) << c.what;
  }
}

TEST(Diagnosis, AWindowThatDoesNotAnswerIsAskedOnceAndNotCaptured) {
  DiagnosisRig rig;
  rig.fake.window(rig.top).hung = true;
  rig.Diagnose({"键盘单个按键,A键,1", "找图,x.bmp,左键单击,0"});
  EXPECT_EQ(rig.graphics.captures, 0);
  std::vector<unsigned> sent;
  for (const TraceEvent& e : rig.fake.trace) sent.push_back(e.message);
  EXPECT_EQ(sent, std::vector<unsigned>{msg::kNull});
  EXPECT_EQ(rig.fake.trace[0].timeoutMs, kAnswerTimeoutMs);
  EXPECT_EQ(rig.fake.trace[0].flags, static_cast<unsigned>(kSendWaitIfHung));
}

TEST(Diagnosis, WhatOnlyHindersFindLinesStandsInTheWayOfAScriptWithThem) {
  struct Case {
    const char* what;
    std::function<void(DiagnosisRig&)> make;
    FindingKind kind;
  } cases[] = {
      {"minimised", [](DiagnosisRig& r) { r.Minimise(r.top); }, FindingKind::kMinimised},
      {"no pixels", [](DiagnosisRig& r) { r.graphics.pictures.erase(r.top); }, FindingKind::kNoPicture},
      {"one colour", [](DiagnosisRig& r) { r.graphics.pictures[r.top] = MakeImage(400, 300); },
       FindingKind::kOneColour},
  };
  const TempFile mark("mark.bmp", WriteBitmap24(MarkPicture()));
  for (const Case& c : cases) {
    for (const bool findLine : {false, true}) {
      DiagnosisRig rig;
      c.make(rig);
      const std::vector<std::string> script =
          findLine ? std::vector<std::string>{"找图," + mark.path() + ",不点击,0"}
                   : std::vector<std::string>{"键盘单个按键,A键,1"};
      const WindowDiagnosis d = rig.Diagnose(script);
      ASSERT_FALSE(d.findings.empty()) << c.what;
      EXPECT_EQ(d.findings[0].kind, c.kind) << c.what;
      EXPECT_EQ(d.findings[0].severity, findLine ? kStands : kNote) << c.what << findLine;
    }
  }
}

TEST(Diagnosis, ClickPointsAgainstTheWindowAndItsControls) {
  struct Case {
    int x, y;
    Seen seen;
    std::string text;
  } cases[] = {
      {450, 10, {FindingKind::kOutside, kStands, 1}, "点 (450, 10) 不在窗口的客户区（400×300）里：落不到窗口里"},
      {-1, 5, {FindingKind::kOutside, kStands, 1}, "点 (-1, 5) 不在窗口的客户区（400×300）里：落不到窗口里"},
      {400, 0, {FindingKind::kOutside, kStands, 1}, "点 (400, 0) 不在窗口的客户区（400×300）里：落不到窗口里"},
      {5, 300, {FindingKind::kOutside, kStands, 1}, "点 (5, 300) 不在窗口的客户区（400×300）里：落不到窗口里"},
      {399, 299, {FindingKind::kControlAtPoint, kNote, 1}, "点 (399, 299) 的鼠标消息会送到窗口本身"},
      {20, 20, {FindingKind::kControlAtPoint, kNote, 1}, "点 (20, 20) 的鼠标消息会送到 Button“确定”"},
      {250, 30, {FindingKind::kOnDisabled, kStands, 1},
       "点 (250, 30) 处的控件 Button“删除” 已禁用：鼠标消息会送到窗口本身，不会送到它"},
      {250, 100, {FindingKind::kOnHidden, kStands, 1},
       "点 (250, 100) 处的控件 Static“提示” 已隐藏：鼠标消息会送到窗口本身，不会送到它"},
  };
  for (const Case& c : cases) {
    for (const char* kind : {"鼠标左键单击", "鼠标右键双击", "鼠标指针移动", "鼠标中键单击"}) {
      DiagnosisRig rig;
      const WindowDiagnosis d =
          rig.Diagnose({std::string(kind) + "," + std::to_string(c.x) + "," + std::to_string(c.y)});
      ASSERT_EQ(d.findings.size(), 1u) << kind << c.text;
      EXPECT_EQ(SeenOf(d)[0], c.seen) << kind << c.text;
      EXPECT_EQ(d.findings[0].text, c.text) << kind;
    }
  }
}

TEST(Diagnosis, ADisabledControlInsideAnotherPassesTheClickToTheOneAroundIt) {
  DiagnosisRig rig;
  const WindowHandle panel = rig.fake.AddWindow(rig.top, {110, 410, 310, 490});  // client 10, 210
  const WindowHandle field = rig.fake.AddWindow(panel, {120, 420, 220, 440});
  rig.fake.window(panel).className = "Panel";
  rig.fake.window(field).className = "Edit";
  rig.fake.window(field).enabled = false;
  rig.facts.texts[field] = "旧的输入";  // what a field holds is never shown
  const WindowDiagnosis d = rig.Diagnose({"鼠标左键单击,30,215", "鼠标左键单击,20,230"});
  ASSERT_EQ(d.findings.size(), 2u);
  EXPECT_EQ(d.findings[0].text, "点 (30, 215) 的鼠标消息会送到 Panel");
  EXPECT_EQ(d.findings[1].text, "点 (20, 230) 处的控件 Edit 已禁用：鼠标消息会送到 Panel，不会送到它");
}

TEST(Diagnosis, ClicksIntoAHiddenWindowFindNoReceiver) {
  DiagnosisRig rig;
  rig.fake.window(rig.top).visible = false;
  const WindowDiagnosis d = rig.Diagnose({"鼠标左键单击,300,250"});
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kHidden, kNote, 0}, {FindingKind::kNoReceiver, kStands, 1}}));
  EXPECT_EQ(d.findings[1].text, "点 (300, 250) 处没有看得见、可用的窗口：这一行的鼠标消息不会送出");
}

TEST(Diagnosis, AMinimisedWindowsPointsCountAgainstItsRestoredClientArea) {
  DiagnosisRig rig;
  rig.Minimise(rig.top);
  const WindowDiagnosis d = rig.Diagnose({"鼠标左键单击,20,20", "鼠标左键单击,420,20"});
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kMinimised, kNote, 0},
                                          {FindingKind::kControlAtPoint, kNote, 1},
                                          {FindingKind::kOutside, kStands, 2}}));
}

TEST(Diagnosis, AMinimisedWindowWhoseRestoredSizeIsNotToldIsNotMeasured) {
  DiagnosisRig rig;
  rig.Minimise(rig.top);
  rig.facts.clients[rig.top].sizeKnown = false;
  rig.facts.clients[rig.top].width = rig.facts.clients[rig.top].height = 0;
  const TempFile wide("wide.bmp", WriteBitmap24(MakeImage(401, 20)));
  const WindowDiagnosis d = rig.Diagnose({"鼠标左键单击,20,20", "找图," + wide.path() + ",不点击,0"});
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kMinimised, kStands, 0},
                                          {FindingKind::kControlAtPoint, kNote, 1}}));
}

TEST(Diagnosis, KeysGoWhereTheKeyboardDeliveryWouldSendThem) {
  DiagnosisRig rig;
  const std::vector<std::string> keys = {"键盘单个按键,A键,1", "键盘输入字符,abc", "键盘按键按住,Shift键",
                                         "键盘按键松开,Shift键", "键盘输入文本,你好", "键盘组合按键,Ctrl键A键"};
  // The edit field is the only control that takes text.
  const WindowDiagnosis d = rig.Diagnose(keys);
  ASSERT_EQ(d.findings.size(), keys.size());
  for (const Finding& f : d.findings) {
    EXPECT_EQ(f.kind, FindingKind::kKeyReceiver);
    EXPECT_EQ(f.severity, kNote);
    EXPECT_EQ(f.text, "按键会送到 Edit（可以输入文字）");
  }
  EXPECT_EQ(rig.Diagnose({"鼠标左键单击,20,175", "键盘单个按键,A键,1"}).findings[1].text,
            "按键会送到 Edit（可以输入文字）");
  // A program with no such control gets them itself.
  rig.fake.window(rig.edit).className = "Static";
  EXPECT_EQ(TextOf(rig.Diagnose({"键盘单个按键,A键,1"}), FindingKind::kKeyReceiver),
            "按键会送到窗口本身（它不接受输入文字）");
}

TEST(Diagnosis, TheKeysFollowTheClicksOfTheLinesBefore) {
  // Whatever the keyboard delivery makes of a click on the button, the
  // diagnosis names the same receiver: it asks the delivery's own rules.
  DiagnosisRig rig;
  KeyboardReceiver delivery(rig.fake);
  delivery.NotePress(rig.top, rig.button);
  const WindowHandle expected = delivery.For(rig.top);
  const std::string name = expected == rig.button ? "Button“确定”（它不接受输入文字）"
                           : expected == rig.edit ? "Edit（可以输入文字）"
                                                  : "窗口本身（它不接受输入文字）";
  EXPECT_EQ(rig.Diagnose({"鼠标左键单击,20,20", "键盘单个按键,A键,1"}).findings[1].text, "按键会送到 " + name);
  EXPECT_EQ(rig.Diagnose({"鼠标指针移动,20,20", "鼠标左键按住", "鼠标左键松开", "键盘单个按键,A键,1"}).findings[1].text,
            "按键会送到 " + name);
}

TEST(Diagnosis, WhichControlsTakeTyping) {
  struct Case {
    const char* className;
    bool readOnly;
    std::intptr_t dialogCode;
    bool typing;
  } cases[] = {
      {"Edit", false, 0, true},          {"EDIT", true, 0, false},   {"RichEdit20W", false, 0, true},
      {"RICHEDIT50W", true, 0x80, false}, {"Grid", false, 0x89, true}, {"Button", false, 0x2000, false},
  };
  for (const Case& c : cases) {
    // A run bound to a control itself (a pick, the keyword "记事本") keeps
    // the keys there.
    DiagnosisRig rig;
    rig.fake.window(rig.button).className = c.className;
    rig.fake.window(rig.button).dialogCode = c.dialogCode;
    if (c.readOnly) rig.facts.readOnly.insert(rig.button);
    rig.facts.clients[rig.button] = {100, 40, false};
    EXPECT_EQ(TextOf(rig.Diagnose({"键盘输入文本,x"}, {}, rig.button), FindingKind::kKeyReceiver),
              std::string("按键会送到窗口本身") + (c.typing ? "（可以输入文字）" : "（它不接受输入文字）"))
        << c.className;
  }
}

TEST(Diagnosis, ACapturedFindLineSaysWhetherItsPictureShowsNow) {
  const TempFile mark("mark.bmp", WriteBitmap24(MarkPicture()));
  Image other = MarkPicture();
  other.pixels[0] ^= 0x80;
  const TempFile absent("absent.bmp", WriteBitmap24(other));
  DiagnosisRig rig;
  const WindowDiagnosis d = rig.Diagnose({"找图," + absent.path() + ",左键单击,0", "找图," + absent.path() + "|" +
                                                                                  mark.path() + ",左键单击,3"});
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kImageNotFound, kNote, 1}, {FindingKind::kImageFound, kNote, 2}}));
  EXPECT_EQ(d.findings[0].text, "现在找不到这一行的图片（运行时窗口的画面可能已经不同）");
  EXPECT_EQ(d.findings[1].text, "现在找得到 " + mark.path() + "，在 (15, 12)");
  // Found, the line clicks there: at the mark's place lies the button,
  // which then keeps the keys.
  rig.fake.window(rig.button).outer = {110, 300, 210, 340};
  const WindowHandle badge = rig.fake.AddWindow(rig.top, {110, 208, 130, 220});  // client 10..30, 8..20
  rig.fake.window(badge).className = "Badge";
  EXPECT_EQ(TextOf(rig.Diagnose({"找图," + mark.path() + ",左键单击,0", "键盘单个按键,A键,1"}),
                   FindingKind::kKeyReceiver),
            "按键会送到 Badge（它不接受输入文字）");
  EXPECT_EQ(TextOf(rig.Diagnose({"找图," + mark.path() + ",不点击,0", "键盘单个按键,A键,1"}),
                   FindingKind::kKeyReceiver),
            "按键会送到 Edit（可以输入文字）");
}

// A find-colour line is searched in the same capture: its pattern found
// now or not, only where all of it lies inside its area (the second line's
// area ends at the first point), never in an area that misses the window;
// found, it clicks there as a find-image line does.
TEST(Diagnosis, AFindColourLineSaysWhetherItsColoursShowNow) {
  DiagnosisRig rig;
  // The mark's first two pixels (bytes blue, green, red 200 201 202, then 203 204 205) lie at (15, 12).
  const std::string pattern = "CAC9C8|1:0:CDCCCB";
  const WindowDiagnosis d =
      rig.Diagnose({"找色,0,0,9999,9999," + pattern + ",不点击", "找色,0,0,15,9999," + pattern + ",不点击",
                    "找色,0,0,9999,9999,CAC9C8|1:0:000000,不点击", "找色,500,0,600,10," + pattern + ",不点击",
                    "找色,9,9,0,0," + pattern + ",不点击"});
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kColourFound, kNote, 1},
                                          {FindingKind::kColourNotFound, kNote, 2},
                                          {FindingKind::kColourNotFound, kNote, 3},
                                          {FindingKind::kColourAreaOutside, kStands, 4},
                                          {FindingKind::kColourAreaOutside, kStands, 5}}));
  EXPECT_EQ(d.findings[0].text, "现在找得到颜色 " + pattern + "，在 (15, 12)");
  EXPECT_EQ(d.findings[1].text, "现在找不到这一行的颜色（运行时窗口的画面可能已经不同）");
  EXPECT_EQ(d.findings[3].text, "找色范围 (500, 0) - (600, 10) 不在窗口的客户区（400×300）内：永远找不到");
  rig.fake.window(rig.button).outer = {110, 300, 210, 340};
  const WindowHandle badge = rig.fake.AddWindow(rig.top, {110, 208, 130, 220});  // client 10..30, 8..20
  rig.fake.window(badge).className = "Badge";
  EXPECT_EQ(TextOf(rig.Diagnose({"找色,0,0,9999,9999," + pattern + ",左键单击", "键盘单个按键,A键,1"}),
                   FindingKind::kKeyReceiver),
            "按键会送到 Badge（它不接受输入文字）");
  EXPECT_EQ(TextOf(rig.Diagnose({"找色,0,0,9999,9999," + pattern + ",不点击", "键盘单个按键,A键,1"}),
                   FindingKind::kKeyReceiver),
            "按键会送到 Edit（可以输入文字）");
}

TEST(Diagnosis, TemplatesThatCanNeverBeFound) {
  const TempFile mark("mark.bmp", WriteBitmap24(MarkPicture()));
  const TempFile wide("wide.bmp", WriteBitmap24(MakeImage(401, 20)));
  const TempFile corrupt("corrupt.bmp", std::vector<std::uint8_t>(40, 7));
  const std::string missing = mark.path() + ".gone";
  DiagnosisRig rig;
  const WindowDiagnosis d = rig.Diagnose(
      {"找图," + wide.path() + "|" + corrupt.path() + "|" + missing + "|" + mark.path() + ",不点击,0"});
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kTemplateTooLarge, kStands, 1},
                                          {FindingKind::kTemplateUndecodable, kStands, 1},
                                          {FindingKind::kTemplateUnreadable, kStands, 1},
                                          {FindingKind::kImageFound, kNote, 1}}));
  EXPECT_EQ(d.findings[0].text, "图片 " + wide.path() + " 有 401×20，比窗口的客户区（400×300）大：永远找不到");
  EXPECT_EQ(d.findings[1].text,
            "图片文件 " + corrupt.path() + " 不是系统能读的图片格式，或者比窗口的客户区还大：这张图片永远找不到");
  EXPECT_EQ(d.findings[2].text.rfind("读不了图片文件 " + missing + "（", 0), 0u) << d.findings[2].text;
  EXPECT_TRUE(d.findings[2].text.ends_with("）：这张图片永远找不到")) << d.findings[2].text;
  // A minimised window is measured as it comes back.
  rig.Minimise(rig.top);
  EXPECT_EQ(TextOf(rig.Diagnose({"找图," + wide.path() + ",不点击,0"}), FindingKind::kTemplateTooLarge),
            d.findings[0].text);
}

TEST(Diagnosis, AWindowsValuesAreFilledInButNeverShown) {
  const TempFile mark("mark.bmp", WriteBitmap24(MarkPicture()));
  const std::filesystem::path path(mark.path());
  const std::string folder = path.parent_path().string(), name = path.filename().string();
  DiagnosisRig rig;
  const WindowValues values = {folder, name};
  const WindowDiagnosis d =
      rig.Diagnose({"找图,{参数1}/{参数2},不点击,0", "找图,{参数1}/{参数3},不点击,0", "键盘输入文本,{参数4}"}, values);
  EXPECT_EQ(SeenOf(d), (std::vector<Seen>{{FindingKind::kImageFound, kNote, 1},
                                          {FindingKind::kMissingValue, kStands, 2},
                                          {FindingKind::kTemplateUnreadable, kStands, 2},
                                          {FindingKind::kMissingValue, kStands, 3},
                                          {FindingKind::kKeyReceiver, kNote, 3}}));
  EXPECT_EQ(d.findings[0].text, "现在找得到 {参数1}/{参数2}，在 (15, 12)");
  EXPECT_EQ(d.findings[1].text, "这个窗口没有 {参数3} 的值：这一行会用空文字代替");
  EXPECT_EQ(d.findings[2].text.rfind("读不了图片文件 {参数1}/{参数3}（", 0), 0u) << d.findings[2].text;
  for (const Finding& f : d.findings) {
    EXPECT_EQ(f.text.find(folder), std::string::npos) << f.text;
    EXPECT_EQ(f.text.find(name), std::string::npos) << f.text;
  }
}

TEST(Diagnosis, TheTextOfAControlThatTakesTypingIsNeverShown) {
  DiagnosisRig rig;
  rig.facts.texts[rig.edit] = "密码123";
  const WindowDiagnosis d = rig.Diagnose({"鼠标左键单击,20,175", "键盘输入文本,x"});
  EXPECT_EQ(d.findings[0].text, "点 (20, 175) 的鼠标消息会送到 Edit");
  EXPECT_EQ(d.findings[1].text, "按键会送到 Edit（可以输入文字）");
}

TEST(Diagnosis, AControlsTextIsShownOnOneShortLine) {
  DiagnosisRig rig;
  rig.facts.texts[rig.button] = "第一行\r\n第二行，后面还有很多很多很多很多的字";
  EXPECT_EQ(rig.Diagnose({"鼠标左键单击,20,20"}).findings[0].text,
            "点 (20, 20) 的鼠标消息会送到 Button“第一行  第二行，后面还有很多很多很多很…”");
}

TEST(Diagnosis, EveryKindHasItsWord) {
  const std::pair<FindingKind, const char*> words[] = {
      {FindingKind::kMissing, "不存在"}, {FindingKind::kNotAnswering, "未响应"},
      {FindingKind::kMinimised, "最小化"}, {FindingKind::kOutside, "窗口外"}, {FindingKind::kOnDisabled, "禁用"},
  };
  for (const auto& [kind, word] : words) EXPECT_EQ(FindingWord(kind), word);
  DiagnosisRig rig;
  rig.fake.window(rig.top).alive = false;
  EXPECT_EQ(rig.Diagnose().findings[0].word, "不存在");
}

TEST(DiagnosisTemplates, EachPieceFilledOnItsOwn) {
  const WindowValues values = {"a.bmp|b.bmp", ""};
  EXPECT_EQ(TemplateFiles("x.bmp|{参数1}||{参数2}|{参数3}.bmp", values),
            (std::vector<TemplateFile>{{"x.bmp", "x.bmp"},
                                       {"{参数1}", "a.bmp"},
                                       {"{参数1}", "b.bmp"},
                                       {"{参数3}.bmp", ".bmp"}}));
  EXPECT_TRUE(TemplateFiles("", values).empty());
}

}  // namespace
}  // namespace vorrel::testing

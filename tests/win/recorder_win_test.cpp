// Recording real input: xdotool makes pointer and key events on the test's X
// display, Wine's X11 driver turns them into real input that passes the
// recorder's low-level hooks, and the recorded script is replayed into a
// second window with `vorrel-cli run`.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <commctrl.h>
#include <oleacc.h>

#include "base/text_codec.h"
#include "cli_process.h"
#include "message_pump.h"
#include "press_record.h"
#include "probe_process.h"
#include "script/action_line.h"
#include "xdo_input.h"

namespace vorrel::testing {
namespace {

// Out of the way of the real input, which goes to the first probe window.
void MoveAside(const ProbeProcess& probe) {
  SetWindowPos(probe.Hwnd("top"), nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(200);
}

// `vorrel-cli record` running in the background.
class Recorder : public BackgroundCli {
 public:
  explicit Recorder(const std::wstring& arguments) : BackgroundCli(L"record " + arguments) {}
  // Until the hooks are in place (the runner then says what it records into).
  bool WaitUntilRecording() { return WaitForErr("正在录制窗口【"); }
};

// The lines of a script file (code page 936, CR LF), delays left out.
std::vector<std::string> ActionLines(const std::string& fileBytes) {
  std::vector<std::string> lines;
  const std::string text = Cp936ToUtf8(fileBytes);
  for (std::string_view line : SplitScriptLines(text)) {
    if (KindFromWord(SplitFields(line).at(0)) != ActionKind::kDelay) lines.emplace_back(line);
  }
  return lines;
}

// The button messages a probe received (moves and hit tests left out), and
// the turns of the wheel.
std::vector<Press> Presses(const std::vector<ProbeRecord>& records) {
  std::vector<Press> presses;
  for (const ProbeRecord& r : records) {
    if (r.sent || r.msg < WM_LBUTTONDOWN || r.msg > WM_MOUSEWHEEL) continue;
    if (r.msg == WM_MOUSEWHEEL) {
      presses.push_back({"(wheel)", r.msg, r.wParam & 0xFFFF0000u, 0});
    } else {
      presses.push_back({r.window, r.msg, r.wParam, r.lParam});
    }
  }
  return presses;
}

bool ScriptChecks(const std::wstring& path) {
  const CliResult check = RunCli(L"check \"" + path + L"\"");
  return check.exitCode == 0;
}

TEST(Recorder, ClicksOnNestedWindowsReplayIntoASecondWindowAsTheyCame) {
  ProbeProcess first(L"Recorded window");
  ASSERT_TRUE(first.Ready());
  ProbeProcess second(L"Replayed window");
  ASSERT_TRUE(second.Ready());
  MoveAside(second);
  const ProbeWindow& top = first.Window("top");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(top.hwnd)));
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();

  Xdo("mousemove " + ScreenPoint(top, 50, 50) + " click 1");              // nested
  Xdo("mousemove " + ScreenPoint(top, 150, 100) + " click 3");            // plain
  Xdo("mousemove " + ScreenPoint(top, 350, 30) + " click --repeat 2 --delay 60 1");  // the top window itself
  Xdo("mousemove " + ScreenPoint(top, 100, 120) + " click 2");            // plain
  Xdo("mousemove " + ScreenPoint(top, 40, 130) + " mousedown 1 mousemove " + ScreenPoint(top, 180, 140) +
      " mousemove " + ScreenPoint(top, 190, 140) + " mouseup 1");  // a drag inside plain
  Xdo("mousemove " + ScreenPoint(top, 200, 250) + " click 5");            // wheel down over the top window
  const std::vector<Press> real = Presses(first.WaitFor(
      [](const std::vector<ProbeRecord>& r) {
        return Presses(r).size() >= 12;  // 2 + 2 + 4 + 2 + 2, the wheel where the focus is
      }));
  PumpFor(300);
  first.Quit();  // the window's end ends the recording
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  EXPECT_NE(recorder.Err().find("vorrel-cli: 录制的窗口已关闭。\n"), std::string::npos) << recorder.Err();

  const std::string script = recorder.Out();
  const std::vector<std::string> lines = ActionLines(script);
  const std::vector<std::string> expected = {
      "鼠标左键单击,50,50",    "鼠标右键单击,150,100",      "鼠标左键双击,350,30",
      "鼠标中键单击,100,120",  "鼠标指针移动,40,130",       "鼠标左键按住,不松开",
      "鼠标指针移动,190,140",  "鼠标左键松开,已松开",       "鼠标中键下滚,一次",
  };
  EXPECT_EQ(lines, expected) << Cp936ToUtf8(script);

  const std::wstring path = TempFilePath(L"recorded-clicks");
  {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << script;
  }
  EXPECT_TRUE(ScriptChecks(path));
  const CliResult run =
      RunCli(L"run \"" + path + L"\" --hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(second.Hwnd("top"))));
  DeleteFileW(path.c_str());
  ASSERT_EQ(run.exitCode, 0u) << run.err;
  std::vector<Press> replayed = Presses(second.Records());
  // The wheel: a replay turns it over the window under the pointer, real
  // input where the focus is; both turn it one notch toward the user.
  std::vector<Press> realButtons, replayedButtons;
  int realWheel = 0, replayedWheel = 0;
  for (const Press& p : real) (p.msg == WM_MOUSEWHEEL ? (++realWheel, void()) : realButtons.push_back(p));
  for (const Press& p : replayed) {
    if (p.msg == WM_MOUSEWHEEL) {
      ++replayedWheel;
      EXPECT_EQ(p.wParam, 0xFF880000u);
    } else {
      replayedButtons.push_back(p);
    }
  }
  EXPECT_EQ(replayedButtons, realButtons);
  // One notch, which a child that does not use it hands on to its parent.
  EXPECT_GE(replayedWheel, 1);
  EXPECT_LE(realWheel, 2);
}

TEST(Recorder, TypingIntoAnEditOfAnotherProcessReplaysToTheSameText) {
  ProbeProcess first(L"Typed window");
  ASSERT_TRUE(first.Ready());
  ProbeProcess second(L"Retyped window");
  ASSERT_TRUE(second.Ready());
  MoveAside(second);
  const ProbeWindow& edit = first.Window("edit");
  // The edit takes the keyboard focus from a click made before recording.
  Xdo("mousemove " + ScreenPoint(edit, 20, 10) + " click 1");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(edit.hwnd)));
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();
  Xdo("type --delay 40 abc");
  Xdo("key ctrl+a");
  Xdo("type --delay 40 XYz");
  std::string typed;
  PumpUntil([&] { return (typed = first.EditText()) == "XYz"; }, 10000);
  EXPECT_EQ(typed, "XYz");
  first.Quit();
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  const std::string script = recorder.Out();
  EXPECT_EQ(ActionLines(script),
            (std::vector<std::string>{"键盘输入字符,abc", "键盘组合按键,Ctrl键A键", "键盘输入字符,XYz"}))
      << Cp936ToUtf8(script);

  const std::wstring path = TempFilePath(L"recorded-typing");
  {
    std::ofstream(std::filesystem::path(path), std::ios::binary) << script;
  }
  EXPECT_TRUE(ScriptChecks(path));
  const CliResult run =
      RunCli(L"run \"" + path + L"\" --hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(second.Hwnd("edit"))));
  DeleteFileW(path.c_str());
  ASSERT_EQ(run.exitCode, 0u) << run.err;
  std::string retyped;
  PumpUntil([&] { return (retyped = second.EditText()) == typed; }, 5000);
  EXPECT_EQ(retyped, typed);
}

// A window of this test with a password box, a plain edit box and a button,
// in that order; Tab in the password box moves to the plain box, as in a
// dialog.
struct FormWindow {
  FormWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"VorrelRecorderForm";
    RegisterClassW(&wc);
    top = CreateWindowExW(0, wc.lpszClassName, L"Form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 640, 120, 300, 200,
                          nullptr, nullptr, wc.hInstance, nullptr);
    password = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 10,
                               10, 150, 24, top, nullptr, wc.hInstance, nullptr);
    plain = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 60, 150, 24, top,
                            nullptr, wc.hInstance, nullptr);
    button = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 180, 60, 80, 24, top, nullptr,
                             wc.hInstance, nullptr);
    SetWindowSubclass(password, TabToPlain, 1, reinterpret_cast<DWORD_PTR>(plain));
    SendMessageW(password, EM_SETLIMITTEXT, 0, 0);
    SendMessageW(plain, EM_SETLIMITTEXT, 0, 0);
    PumpFor(200);
  }
  ~FormWindow() {
    if (IsWindow(top)) DestroyWindow(top);
  }
  std::string Text(HWND edit) const {
    std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1);
    GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
    return std::string(text.begin(), text.end() - 1);
  }
  static LRESULT CALLBACK TabToPlain(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR plain) {
    if (msg == WM_KEYDOWN && wp == VK_TAB) {
      SetFocus(reinterpret_cast<HWND>(plain));
      return 0;
    }
    if (msg == WM_CHAR && wp == '\t') return 0;
    return DefSubclassProc(w, msg, wp, lp);
  }
  HWND top = nullptr, password = nullptr, plain = nullptr, button = nullptr;
};

TEST(Recorder, LeavesOutPasswordKeysAndEverythingOutsideTheTarget) {
  ProbeProcess other(L"Another program");
  ASSERT_TRUE(other.Ready());
  FormWindow form;
  ASSERT_TRUE(IsWindow(form.plain));
  Xdo("mousemove " + ScreenPointOf(form.password, 10, 10) + " click 1");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(form.top)));
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();

  Xdo("type --delay 40 secret");                                               // the password box
  Xdo("mousemove " + ScreenPoint(other.Window("plain"), 30, 30) + " click 1");  // another program
  Xdo("mousemove " + ScreenPoint(other.Window("edit"), 20, 10) + " click 1 type --delay 40 zz");
  Xdo("mousemove " + ScreenPointOf(form.plain, 5, 6) + " click 1 type --delay 40 ok");
  PumpUntil([&] { return form.Text(form.plain) == "ok" && other.EditText() == "zz"; }, 10000);
  // The input really went where it was meant to.
  EXPECT_EQ(form.Text(form.password), "secret");
  EXPECT_EQ(other.EditText(), "zz");
  EXPECT_EQ(form.Text(form.plain), "ok");
  POINT click{5, 6};
  MapWindowPoints(form.plain, form.top, &click, 1);
  DestroyWindow(form.top);  // the target's end ends the recording

  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  EXPECT_EQ(ActionLines(recorder.Out()),
            (std::vector<std::string>{"鼠标左键单击," + std::to_string(click.x) + "," + std::to_string(click.y),
                                      "键盘输入字符,ok"}))
      << Cp936ToUtf8(recorder.Out());
  EXPECT_NE(recorder.Err().find("vorrel-cli: 在密码框中输入的按键没有录制。\n"), std::string::npos) << recorder.Err();
}

// A control of its own kind that says through accessibility that it holds
// a password, as browsers and toolkits do for their password fields: it
// takes the focus on a click and keeps the characters typed into it.
class SecretField : public IAccessible {
 public:
  static HWND Create(HWND parent, int x, int y) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
    wc.lpszClassName = L"VorrelSecretField";
    RegisterClassW(&wc);
    return CreateWindowExW(WS_EX_CLIENTEDGE, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, x, y, 150, 24, parent,
                           nullptr, wc.hInstance, nullptr);
  }
  static std::wstring typed;

  // IUnknown and IDispatch.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // What the recorder asks: the state, with STATE_SYSTEM_PROTECTED.
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* state) override {
    state->vt = VT_I4;
    state->lVal = STATE_SYSTEM_PROTECTED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT* role) override {
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override {
    *p = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** c) override {
    *c = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR* s) override {
    *s = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* s) override {
    *s = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* s) override {
    *s = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* s) override {
    *s = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* s, VARIANT, long* t) override {
    *s = nullptr;
    *t = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* s) override {
    *s = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* v) override {
    v->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* v) override {
    v->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* s) override {
    *s = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(long*, long*, long*, long*, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* v) override {
    v->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT* v) override {
    v->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    static SecretField accessible;
    switch (msg) {
      case WM_LBUTTONDOWN: SetFocus(w); return 0;
      case WM_CHAR: typed += static_cast<wchar_t>(wp); return 0;
      case WM_GETOBJECT:
        if (static_cast<LONG>(lp) == OBJID_CLIENT) return LresultFromObject(IID_IAccessible, wp, &accessible);
        break;
      default: break;
    }
    return DefWindowProcW(w, msg, wp, lp);
  }
};
std::wstring SecretField::typed;

// Password boxes of every kind the recorder knows: a rich edit that shows
// a password character (no ES_PASSWORD style), and a control of its own
// kind that says so through accessibility. A plain rich edit beside them is
// recorded.
TEST(Recorder, LeavesOutRichEditAndAccessiblePasswordFields) {
  ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));  // the accessible object answers from this thread
  LoadLibraryW(L"riched20.dll");
  FormWindow form;
  HWND richPassword = CreateWindowExW(WS_EX_CLIENTEDGE, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                                      100, 150, 24, form.top, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(richPassword, nullptr);
  SendMessageW(richPassword, EM_SETPASSWORDCHAR, '*', 0);
  HWND richPlain = CreateWindowExW(WS_EX_CLIENTEDGE, L"RichEdit20W", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                                   130, 150, 24, form.top, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND secret = SecretField::Create(form.top, 170, 100);
  ASSERT_NE(secret, nullptr);
  PumpFor(200);
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(form.top)) + L" --no-delays");
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();

  Xdo("mousemove " + ScreenPointOf(richPassword, 20, 10) + " click 1 sleep 0.5 type --delay 30 rich");
  Xdo("mousemove " + ScreenPointOf(secret, 20, 10) + " click 1 sleep 0.5 type --delay 30 own");
  Xdo("mousemove " + ScreenPointOf(richPlain, 20, 10) + " click 1 sleep 0.5 type --delay 30 shown");
  ASSERT_TRUE(PumpUntil([&] { return form.Text(richPlain) == "shown"; }, 10000)) << form.Text(richPlain);
  EXPECT_EQ(form.Text(richPassword), "rich");
  EXPECT_EQ(SecretField::typed, L"own");
  DestroyWindow(form.top);
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  std::vector<std::string> typedLines;
  for (const std::string& line : ActionLines(recorder.Out())) {
    if (KindFromWord(SplitFields(line).at(0)) != ActionKind::kLeftClick) typedLines.push_back(line);
  }
  EXPECT_EQ(typedLines, std::vector<std::string>{"键盘输入字符,shown"}) << Cp936ToUtf8(recorder.Out());
  EXPECT_NE(recorder.Err().find("vorrel-cli: 在密码框中输入的按键没有录制。\n"), std::string::npos) << recorder.Err();
  CoUninitialize();
}

// Ctrl already held when the recording starts is read from the system: the
// key pressed with it makes a combination, and its release writes nothing.
TEST(Recorder, AModifierHeldWhenTheRecordingStartsCounts) {
  ProbeProcess probe(L"Held before");
  ASSERT_TRUE(probe.Ready());
  const ProbeWindow& edit = probe.Window("edit");
  Xdo("mousemove " + ScreenPoint(edit, 20, 10) + " click 1 keydown ctrl");
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(edit.hwnd)) + L" --no-delays");
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();
  Xdo("key c keyup ctrl");
  Xdo("key --delay 20 x y");
  ASSERT_TRUE(PumpUntil([&] { return probe.EditText() == "xy"; }, 10000)) << probe.EditText();
  probe.Quit();
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();
  EXPECT_EQ(ActionLines(recorder.Out()), (std::vector<std::string>{"键盘组合按键,Ctrl键C键", "键盘输入字符,xy"}))
      << Cp936ToUtf8(recorder.Out());
}

TEST(Recorder, NothingRecordedExitsWithOneAndABadWindowWithTwo) {
  FormWindow form;
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(form.top)) + L" --seconds 1");
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();
  EXPECT_EQ(recorder.Finish(), 1u) << recorder.Err();
  EXPECT_TRUE(recorder.Out().empty());
  EXPECT_NE(recorder.Err().find("vorrel-cli: 没有录到任何动作\n"), std::string::npos) << recorder.Err();

  EXPECT_EQ(RunCli(L"record --hwnd 1234567").exitCode, 2u);
  EXPECT_EQ(RunCli(L"record --keyword no-such-window-title-anywhere").exitCode, 2u);
  EXPECT_EQ(RunCli(L"record --seconds 3").exitCode, 2u);
}

// Typing a password and moving the focus at once, a hundred times, each way
// a user does it: a click into the plain field, Tab, a click on the button
// first; and typing into another program right before clicking into the
// target. No character of the password reaches a line; what is typed into
// the plain field right after the move does.
TEST(Recorder, APasswordTypedJustBeforeTheFocusMovesNeverReachesALine) {
  ProbeProcess other(L"Another program");
  ASSERT_TRUE(other.Ready());
  FormWindow form;
  ASSERT_TRUE(IsWindow(form.button));
  Recorder recorder(L"--hwnd " + std::to_wstring(reinterpret_cast<intptr_t>(form.top)) + L" --no-delays");
  ASSERT_TRUE(recorder.WaitUntilRecording()) << recorder.Err();
  const std::string password = ScreenPointOf(form.password, 20, 10);
  const std::string plain = ScreenPointOf(form.plain, 20, 10);
  const std::string button = ScreenPointOf(form.button, 20, 10);
  const std::string elsewhere = ScreenPoint(other.Window("edit"), 20, 10);
  constexpr int kRounds = 100;
  int intoPassword = 0;
  for (int i = 0; i < kRounds; ++i) {
    std::string round;
    switch (i % 4) {
      case 0:
        round = "mousemove " + password + " click 1 key --delay 8 h u n t e r 2 mousemove " + plain + " click 1";
        break;
      case 1: round = "mousemove " + password + " click 1 key --delay 8 h u n t e r 2 key Tab"; break;
      case 2:
        round = "mousemove " + password + " click 1 key --delay 8 h u n t e r 2 mousemove " + button +
                " click 1 mousemove " + plain + " click 1";
        break;
      case 3:
        round = "mousemove " + elsewhere + " click 1 key --delay 8 h u n t e r 2 mousemove " + plain + " click 1";
        break;
    }
    if (i % 4 != 3) ++intoPassword;
    // The plain field's "ok" at once after the move; then a pause, as a
    // user makes before the next field. (Keys, not `type`: xdotool takes
    // everything after `type` as text.)
    Xdo(round + " key --delay 8 o k sleep 0.5");
  }
  ASSERT_TRUE(PumpUntil([&] { return form.Text(form.plain).size() == 2 * kRounds; }, 20000))
      << form.Text(form.plain).size();
  // Every key arrived where it was typed: the recording held nothing back.
  // (A click puts the caret where it lands, so the plain field's letters
  // need not stand in the order typed.)
  EXPECT_EQ(form.Text(form.password).size(), 7u * intoPassword);
  const std::string typed = form.Text(form.plain);
  EXPECT_EQ(std::count(typed.begin(), typed.end(), 'o'), kRounds) << typed;
  EXPECT_EQ(std::count(typed.begin(), typed.end(), 'k'), kRounds) << typed;
  DestroyWindow(form.top);  // ends the recording
  ASSERT_EQ(recorder.Finish(), 0u) << recorder.Err();

  int okLines = 0;
  std::vector<std::string> keyLines;
  for (const std::string& line : ActionLines(recorder.Out())) {
    const std::vector<std::string_view> fields = SplitFields(line);
    const ActionKind kind = KindFromWord(fields.at(0));
    if (kind == ActionKind::kLeftClick) continue;
    if (line == "键盘输入字符,ok") {
      ++okLines;
    } else {
      keyLines.push_back(line);
    }
  }
  // Nothing else: no character of "hunter2", not even the Tab typed into
  // the password box. A key of the plain field whose place was not certain
  // is left out whole, never guessed.
  for (const std::string& line : keyLines) {
    EXPECT_TRUE(line == "键盘输入字符,o" || line == "键盘输入字符,k") << line;
  }
  EXPECT_GE(okLines, kRounds * 9 / 10) << Cp936ToUtf8(recorder.Out()) << recorder.Err();
  std::printf("the plain field's \"ok\" recorded whole in %d of %d rounds\n", okLines, kRounds);
}

}  // namespace
}  // namespace vorrel::testing

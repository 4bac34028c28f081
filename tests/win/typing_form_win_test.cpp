// Where typing lands in a form of real controls, as programs build them: a
// read-only history pane, a text field, a "发送" button that moves the field's
// text into the history (a chat), a label, a check box, an icon, a tab strip
// and a drawing surface of the program's own class (a game's canvas). The
// form runs on a thread of its own, as another program's window would, and
// the automation object is bound to its main window, as a keyword search
// lists it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "base/wide_win32.h"
#include "message_pump.h"

namespace vorrel::testing {
namespace {

std::intptr_t Arg(HWND window) { return reinterpret_cast<std::intptr_t>(window); }

// Another thread's control: its text by message, as another program's.
std::wstring TextOf(HWND control) {
  wchar_t text[256] = {};
  SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
}

struct Place {
  int x, y, width, height;
  POINT Middle() const { return {x + width / 2, y + height / 2}; }
};

// Client places in the form's main window.
constexpr Place kHistory{10, 10, 300, 60};
constexpr Place kField{10, 80, 300, 24};
constexpr Place kSend{320, 80, 70, 24};
constexpr Place kLabel{10, 115, 100, 20};
constexpr Place kCheck{120, 115, 100, 20};
constexpr Place kCanvas{10, 150, 200, 100};
constexpr Place kIcon{230, 150, 32, 32};
constexpr Place kTabs{230, 200, 160, 30};
constexpr int kSendId = 101;

class ChatForm {
 public:
  ChatForm() {
    thread_ = std::thread([this] { Run(); });
    while (!ready_) Sleep(5);
  }
  ~ChatForm() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Top() const { return top_; }
  HWND History() const { return history_; }
  HWND Field() const { return field_; }
  // The characters the canvas received (WM_CHAR) and its key downs.
  std::wstring CanvasText() {
    std::lock_guard lock(mutex_);
    return canvasText_;
  }
  std::vector<WPARAM> CanvasKeys() {
    std::lock_guard lock(mutex_);
    return canvasKeys_;
  }
  int Sent() const { return sent_; }

 private:
  static ChatForm* From(HWND hwnd) {
    return reinterpret_cast<ChatForm*>(GetWindowLongPtrW(GetAncestor(hwnd, GA_ROOT), GWLP_USERDATA));
  }

  static LRESULT CALLBACK TopProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == kSendId && HIWORD(wp) == BN_CLICKED) {
      // "发送": the field's text goes into the history, the field is emptied.
      ChatForm* self = From(hwnd);
      const std::wstring line = TextOf(self->field_);
      const std::wstring history = TextOf(self->history_);
      SetWindowTextW(self->history_, (history + line + L"\r\n").c_str());
      SetWindowTextW(self->field_, L"");
      ++self->sent_;
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  // The program's own drawing surface: it reads keys and characters itself
  // and answers WM_GETDLGCODE as DefWindowProc does (nothing).
  static LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    ChatForm* self = From(hwnd);
    if (self && (msg == WM_KEYDOWN || msg == WM_CHAR)) {
      std::lock_guard lock(self->mutex_);
      if (msg == WM_CHAR) self->canvasText_ += static_cast<wchar_t>(wp);
      else self->canvasKeys_.push_back(wp);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  HWND Child(const wchar_t* className, const wchar_t* text, DWORD style, const Place& p, int id = 0) {
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, p.x, p.y, p.width, p.height, top_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  }

  void Run() {
    threadId_ = GetCurrentThreadId();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW wc{};
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpfnWndProc = TopProc;
    wc.lpszClassName = L"VorrelTestChatForm";
    RegisterClassW(&wc);
    wc.lpfnWndProc = CanvasProc;
    wc.lpszClassName = L"VorrelTestCanvas";
    RegisterClassW(&wc);
    RECT r{0, 0, 400, 240};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    top_ = CreateWindowExW(0, L"VorrelTestChatForm", L"Test chat", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(top_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The history first: it is the first text control in Z order, and
    // read-only.
    history_ = Child(L"EDIT", L"", WS_BORDER | ES_MULTILINE | ES_READONLY, kHistory);
    field_ = Child(L"EDIT", L"", WS_BORDER | ES_AUTOHSCROLL, kField);
    Child(L"BUTTON", L"发送", BS_PUSHBUTTON, kSend, kSendId);
    Child(L"STATIC", L"标签", 0, kLabel);
    Child(L"BUTTON", L"选项", BS_AUTOCHECKBOX, kCheck);
    Child(L"VorrelTestCanvas", L"", WS_BORDER, kCanvas);
    HWND icon = Child(L"STATIC", L"", SS_ICON, kIcon);
    SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_APPLICATION)), 0);
    HWND tabs = Child(WC_TABCONTROLW, L"", 0, kTabs);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"第一页");
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<wchar_t*>(L"第二页");
    SendMessageW(tabs, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
    ready_ = true;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    DestroyWindow(top_);
  }

  std::thread thread_;
  std::atomic<bool> ready_{false};
  DWORD threadId_ = 0;
  HWND top_ = nullptr;
  HWND history_ = nullptr;
  HWND field_ = nullptr;
  std::mutex mutex_;
  std::wstring canvasText_;
  std::vector<WPARAM> canvasKeys_;
  std::atomic<int> sent_{0};
};

class TypingFormWin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(object.BindWindow(Arg(form.Top()), 3, 2, 1), 1); }
  void TearDown() override { object.UnbindWindow(); }
  void Click(const Place& p) {
    const POINT m = p.Middle();
    object.LeftClickAt(m.x, m.y);
  }
  AutomationObject object{SystemWindowSystem(), SystemClock(), SystemPluginLibrary()};
  ChatForm form;
};

TEST_F(TypingFormWin, AClickOnAButtonALabelACheckBoxAnIconOrATabLeavesTheKeysInTheField) {
  struct Case {
    const char* name;
    Place between;
  } cases[] = {
      {"the send button", kSend}, {"a label", kLabel},       {"a check box", kCheck},
      {"an icon", kIcon},         {"a tab strip", kTabs},    {"the read-only history", kHistory},
  };
  for (const Case& c : cases) {
    SendMessageW(form.Field(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    const int sentBefore = form.Sent();
    Click(kField);
    object.TypeCharacters("ab");
    Click(c.between);
    object.TypeCharacters("cd");
    if (std::string(c.name) == "the send button") {
      // The click sent "ab" on; "cd" is in the field, not in the button.
      EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field()) == L"cd"; }, 5000))
          << c.name << ": " << Narrow(TextOf(form.Field()));
      EXPECT_EQ(form.Sent(), sentBefore + 1);
    } else {
      EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field()) == L"abcd"; }, 5000))
          << c.name << ": " << Narrow(TextOf(form.Field()));
    }
  }
  EXPECT_EQ(form.CanvasText(), L"");
}

TEST_F(TypingFormWin, AChatTypesClicksSendAndTypesAgain) {
  object.TypeCharacters("你好 1");  // no click yet: the field, not the read-only history
  Click(kSend);
  object.SendText("再见,2", 0);
  Click(kSend);
  object.TypeCharacters("第三句");
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field()) == L"第三句"; }, 5000)) << Narrow(TextOf(form.Field()));
  EXPECT_EQ(TextOf(form.History()), L"你好 1\r\n再见,2\r\n");
  EXPECT_EQ(form.Sent(), 2);
}

TEST_F(TypingFormWin, ADrawingSurfaceClickedBeforeTypingKeepsTheKeys) {
  Click(kCanvas);
  object.TypeCharacters("W!");
  object.KeyPress(VK_SPACE);
  Click(kSend);  // a button in between keeps them there too
  object.TypeCharacters("Z");
  EXPECT_TRUE(PumpUntil([&] { return form.CanvasText().size() >= 4; }, 5000)) << Narrow(form.CanvasText());
  // The space key's own character, made by the form's TranslateMessage, comes
  // with the key.
  EXPECT_EQ(form.CanvasText(), L"W! Z");
  EXPECT_EQ(form.CanvasKeys(), std::vector<WPARAM>{VK_SPACE});
  EXPECT_EQ(TextOf(form.Field()), L"");
  // Clicking the field takes the keys back.
  Click(kField);
  object.TypeCharacters("Q");
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field()) == L"Q"; }, 5000));
}

}  // namespace
}  // namespace vorrel::testing

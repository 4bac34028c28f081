// Where keys and typed text land when the bound window is a program's main
// window: Wine's Notepad listed by its title, a form with two fields filled
// by clicks and typing, and a window without any text control.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "base/wide_win32.h"
#include "message_pump.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "wine_program.h"

namespace vorrel::testing {
namespace {

std::intptr_t Arg(HWND window) { return reinterpret_cast<std::intptr_t>(window); }

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// A top-level window with `fields` edit controls (each 200 x 24, 40 pixels
// apart from 10, 10), on a thread of its own as another program's window
// would be. The window itself records the key and character messages it
// receives.
class FormThread {
 public:
  explicit FormThread(int fields) {
    thread_ = std::thread([this, fields] { Run(fields); });
    while (!ready_) Sleep(5);
  }
  ~FormThread() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Top() const { return top_; }
  HWND Field(int i) const { return fields_[static_cast<size_t>(i)]; }
  std::vector<std::pair<UINT, WPARAM>> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<FormThread*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR)) {
      std::lock_guard lock(self->mutex_);
      self->received_.push_back({msg, wp});
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  void Run(int fields) {
    threadId_ = GetCurrentThreadId();
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VorrelTestForm";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassW(&wc);
    top_ = CreateWindowExW(0, wc.lpszClassName, L"Test form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 300,
                           200, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(top_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    for (int i = 0; i < fields; ++i) {
      fields_.push_back(CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10,
                                        10 + 40 * i, 200, 24, top_, nullptr, wc.hInstance, nullptr));
    }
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
  std::vector<HWND> fields_;
  std::mutex mutex_;
  std::vector<std::pair<UINT, WPARAM>> received_;
};

class KeyboardReceiverWin : public ::testing::Test {
 protected:
  AutomationObject object{SystemWindowSystem(), SystemClock(), SystemPluginLibrary()};
};

TEST_F(KeyboardReceiverWin, ClickAndTypeFillEachFieldOfAFormInTurn) {
  FormThread form(2);
  // Another window in front: the form fills in the background.
  HWND rival = CreateWindowExW(0, L"STATIC", L"In front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  SetForegroundWindow(rival);
  ASSERT_EQ(object.BindWindow(Arg(form.Top()), 3, 2, 1), 1);
  POINT first{20, 20}, second{20, 60};  // client points of the form inside each field
  object.LeftClickAt(first.x, first.y);
  object.TypeCharacters("first1");
  object.LeftClickAt(second.x, second.y);
  object.TypeCharacters("Second 2");
  object.UnbindWindow();
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field(1)) == L"Second 2"; }, 5000));
  EXPECT_EQ(TextOf(form.Field(0)), L"first1");
  EXPECT_EQ(TextOf(form.Field(1)), L"Second 2");
  EXPECT_TRUE(form.Received().empty());
  DestroyWindow(rival);
}

TEST_F(KeyboardReceiverWin, SentTextGoesToTheFieldTypedTextWouldReach) {
  FormThread form(2);
  ASSERT_EQ(object.BindWindow(Arg(form.Top()), 3, 2, 1), 1);
  object.SendText("送到第一栏", 0, 0, 0);  // no click yet: the first field
  object.LeftClickAt(20, 60);              // inside the second field
  object.SendText("second 2", 0, 0, 0);
  object.UnbindWindow();
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field(1)) == L"second 2"; }, 5000))
      << Narrow(TextOf(form.Field(1)));
  EXPECT_EQ(TextOf(form.Field(0)), L"送到第一栏");
  EXPECT_TRUE(form.Received().empty());
}

TEST_F(KeyboardReceiverWin, WithoutAClickTheFirstFieldTakesTheKeys) {
  FormThread form(2);
  ASSERT_EQ(object.BindWindow(Arg(form.Top()), 3, 2, 1), 1);
  object.TypeCharacters("abc");
  object.KeyPress(VK_BACK, 1);
  object.UnbindWindow();
  EXPECT_TRUE(PumpUntil([&] { return TextOf(form.Field(0)) == L"ab"; }, 5000)) << Narrow(TextOf(form.Field(0)));
  EXPECT_EQ(TextOf(form.Field(1)), L"");
}

TEST_F(KeyboardReceiverWin, AWindowWithoutATextControlReceivesTheKeysItself) {
  FormThread form(0);
  ASSERT_EQ(object.BindWindow(Arg(form.Top()), 3, 2, 1), 1);
  object.KeyPress('X', 1);
  object.TypeCharacters("Q");
  object.UnbindWindow();
  ASSERT_TRUE(PumpUntil([&] { return form.Received().size() >= 3; }, 5000));
  // The keys and the typed character, all posted; the system's own WM_CHAR
  // of the translated X key, which joins the queue when X is read, left out.
  std::vector<std::pair<UINT, WPARAM>> keys, chars;
  for (const auto& m : form.Received()) {
    if (m.first != WM_CHAR) keys.push_back(m);
    else if (m.second != 'x' && m.second != 'X') chars.push_back(m);
  }
  EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'X'}, {WM_KEYUP, 'X'}}));
  EXPECT_EQ(chars, (std::vector<std::pair<UINT, WPARAM>>{{WM_CHAR, 'Q'}}));
}

TEST(KeyboardReceiverNotepad, NotepadListedByItsTitleReceivesTypedTextAndCtrlA) {
  WineProgram notepad(L"notepad.exe", L"Edit");
  ASSERT_NE(notepad.Top(), nullptr);
  ASSERT_NE(notepad.Text(), nullptr);
  const std::wstring title = TextOf(notepad.Top());
  ASSERT_NE(title, L"记事本");

  RunLog log;
  MainWindowHooks hooks;
  hooks.showMessage = [](const std::string&, const std::string&, UINT) {};
  auto window = std::make_unique<MainWindow>(log, hooks);
  ASSERT_TRUE(window->Create());
  SetWindowTextW(window->Control(kLoopCountEdit), L"1");
  SetWindowTextW(window->Control(kKeywordEdit), title.c_str());
  SendMessageW(window->Control(kFindWindowsButton), BM_CLICK, 0, 0);
  ASSERT_EQ(window->Targets().Rows().size(), 1u);
  ASSERT_EQ(window->Targets().Rows()[0].handle, std::to_string(Arg(notepad.Top())));  // the main window itself
  window->Script().SetActionText("键盘输入字符,hello42\r\n键盘组合按键,Ctrl键A键\r\n");
  SendMessageW(window->Control(kStartButton), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !window->AnyWorkerRunning(); }, 60000));
  // Letters and digits only: they travel as posted key presses, and other
  // characters as sent WM_CHAR messages, which can overtake posted keys
  // still queued in a busy target.
  // Another process's control: its text and selection by messages.
  const auto text = [&] {
    wchar_t buffer[64] = {};
    SendMessageW(notepad.Text(), WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer));
    return std::wstring(buffer);
  };
  EXPECT_TRUE(PumpUntil([&] { return text() == L"hello42"; }, 20000)) << Narrow(text());
  EXPECT_TRUE(PumpUntil([&] { return SendMessageW(notepad.Text(), EM_GETSEL, 0, 0) == MAKELRESULT(0, 7); }, 20000))
      << "Ctrl+A selected nothing";
  window.reset();
}

}  // namespace
}  // namespace vorrel::testing

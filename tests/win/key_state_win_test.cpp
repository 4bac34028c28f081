// Key combinations against a real edit control of another process: the
// probe's Unicode edit asks its thread's key state whether Ctrl or Shift is
// down, as ordinary programs do, so a combination only takes effect when the
// target thread sees the modifier down while it handles the keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

constexpr const char* kNoneDown = "0 0 0 0 0 0 0 0 0";

std::pair<int, int> Selection(HWND edit) {
  const DWORD both = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
  return {LOWORD(both), HIWORD(both)};
}

class KeyStateWin : public ::testing::Test {
 protected:
  void Start(const wchar_t* title, const wchar_t* text) {
    probe_ = std::make_unique<ProbeProcess>(title);
    ASSERT_TRUE(probe_->Ready());
    edit_ = probe_->Hwnd("edit");
    SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    const int end = static_cast<int>(wcslen(text));
    SendMessageW(edit_, EM_SETSEL, end, end);
    object_.silent = 1;
    ASSERT_EQ(object_.BindWindow(reinterpret_cast<std::intptr_t>(edit_), 3, 2, 1), 1);
  }

  // Waits until the probe has handled the up message of `key`, sent
  // `count` times in all, and everything posted before it.
  void Handled(WPARAM key, size_t count = 1) {
    probe_->WaitFor([&](const auto& records) {
      size_t ups = 0;
      for (const ProbeRecord& r : Only(records, WM_KEYUP, WM_KEYUP)) ups += r.wParam == key;
      return ups >= count;
    });
    probe_->EditText();
  }

  std::unique_ptr<ProbeProcess> probe_;
  HWND edit_ = nullptr;
  AutomationObject object_{SystemWindowSystem(), SystemClock(), SystemPluginLibrary()};
};

TEST_F(KeyStateWin, CtrlASelectsTheWholeTextAndTypedTextReplacesIt) {
  Start(L"Key state Ctrl+A", L"hello world");
  object_.KeyPressWithModifiers('A', 2);
  Handled('A');
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 11));
  EXPECT_EQ(probe_->EditText(), "hello world");
  object_.TypeCharacters("xy");
  Handled('Y');
  EXPECT_EQ(probe_->EditText(), "xy");
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
}

TEST_F(KeyStateWin, HeldShiftExtendsTheSelectionToHome) {
  Start(L"Key state Shift+Home", L"hello");
  object_.KeyDown(VK_SHIFT);
  EXPECT_EQ(probe_->KeysDown(), "1 0 0 1 0 0 0 0 0") << "down while held";
  object_.KeyPress(VK_HOME, 1);
  object_.KeyUp(VK_SHIFT);
  Handled(VK_SHIFT);
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 5));
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
}

TEST_F(KeyStateWin, TurnedOffTheKeysArriveAsPlainMessagesAsBefore) {
  Start(L"Key state off", L"hello");
  object_.shareKeyState = 0;
  object_.KeyPressWithModifiers('A', 2);
  Handled('A');
  EXPECT_EQ(probe_->EditText(), "helloa") << "the control saw no Ctrl";
  object_.KeyDown(VK_SHIFT);
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
  object_.KeyPress(VK_HOME, 1);
  object_.KeyUp(VK_SHIFT);
  Handled(VK_SHIFT);
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 0)) << "Home moved the caret without selecting";
}

TEST_F(KeyStateWin, ReleaseUndoesAHeldModifierFromAnotherThread) {
  Start(L"Key state release", L"hello");
  object_.KeyDown(VK_CONTROL);
  EXPECT_EQ(probe_->KeysDown(), "0 1 0 0 0 1 0 0 0");
  std::thread ending([this] { object_.ReleaseKeyState(); });
  ending.join();
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
  // A worker that goes on holds Ctrl for its next keys again.
  object_.KeyPress('A', 1);
  Handled('A');
  EXPECT_EQ(Selection(edit_), std::make_pair(0, 5));
  object_.UnbindWindow();
  EXPECT_EQ(probe_->KeysDown(), kNoneDown) << "unbinding lets go";
}

// The probe's thread sleeps: posted keys wait in its queue, the worker goes on
// at once, and once the probe wakes its key state shows nothing down. Judged
// hung by the system (no message taken for 5 s), it is not joined at all and
// the keys arrive as plain messages.
TEST_F(KeyStateWin, AHungTargetNeitherStopsTheWorkerNorKeepsAModifierDown) {
  Start(L"Key state hung", L"hello");
  probe_->Hang(6500);
  // The system takes a window for hung once it has handled nothing for 5 s.
  for (int waited = 0; !IsHungAppWindow(edit_) && waited < 6000; waited += 50) Sleep(50);
  ASSERT_TRUE(IsHungAppWindow(edit_));
  const DWORD before = GetTickCount();
  object_.KeyPressWithModifiers('A', 2);
  object_.KeyDown(VK_SHIFT);
  object_.KeyUp(VK_SHIFT);
  EXPECT_LT(GetTickCount() - before, 3000u);
  Sleep(1500);
  Handled(VK_SHIFT);
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
  EXPECT_EQ(probe_->EditText(), "helloa") << "plain messages";
}

TEST_F(KeyStateWin, ABusyTargetIsJoinedButKeepsNothingOnceItWakes) {
  Start(L"Key state busy", L"hello");
  probe_->Hang(1500);
  Sleep(100);
  const DWORD before = GetTickCount();
  object_.KeyPressWithModifiers('A', 2);
  EXPECT_LT(GetTickCount() - before, 1000u);
  Handled('A');
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
}

// Runs each step given to it on one thread of its own, as a worker does.
class WorkerThread {
 public:
  WorkerThread() : thread_([this] { Serve(); }) {}
  ~WorkerThread() {
    Do(nullptr);
    thread_.join();
  }
  void Do(std::function<void()> step) {
    std::unique_lock lock(mutex_);
    step_ = std::move(step);
    pending_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !pending_; });
  }

 private:
  void Serve() {
    for (;;) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return pending_; });
      const bool last = !step_;
      if (step_) step_();
      pending_ = false;
      changed_.notify_all();
      if (last) return;
    }
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> step_;
  bool pending_ = false;
  std::thread thread_;
};

TEST(KeyStateWinShared, WorkersOfTwoWindowsOfOneThreadKeepEachOthersModifiers) {
  ProbeProcess probe(L"Key state shared", 2);
  ASSERT_TRUE(probe.Ready());
  AutomationObject a(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  AutomationObject b(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  WorkerThread first, second;
  first.Do([&] { a.BindWindow(reinterpret_cast<std::intptr_t>(probe.Hwnd("edit#1")), 3, 2, 1); });
  second.Do([&] { b.BindWindow(reinterpret_cast<std::intptr_t>(probe.Hwnd("edit#2")), 3, 2, 1); });
  first.Do([&] { a.KeyDown(VK_CONTROL); });
  second.Do([&] {
    b.KeyDown(VK_CONTROL);
    b.KeyPressWithModifiers('A', 4);
    b.KeyUp(VK_CONTROL);
  });
  EXPECT_EQ(probe.KeysDown("top#1"), "0 1 0 0 0 1 0 0 0") << "the first worker still holds Ctrl";
  first.Do([&] { a.KeyUp(VK_CONTROL); });
  EXPECT_EQ(probe.KeysDown("top#1"), kNoneDown);
  first.Do([&] { a.UnbindWindow(); });
  second.Do([&] { b.UnbindWindow(); });
}

std::wstring Quoted(const std::string& path) { return L"\"" + Widen(path) + L"\""; }

std::string WriteScript(const std::string& utf8) {
  const std::string path = Narrow(TempFilePath(L"keystate-script"));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, Utf8ToCp936(utf8), error)) << error;
  return path;
}

TEST_F(KeyStateWin, TheRunnerTakesEffectAndNoKeyStateTurnsItOff) {
  Start(L"Key state runner", L"hello");
  object_.UnbindWindow();
  const std::string script = WriteScript("键盘组合按键,Ctrl键A键\r\n键盘输入字符,xy\r\n");
  const std::wstring target = L" --hwnd " + std::to_wstring(reinterpret_cast<std::uintptr_t>(edit_));
  CliResult r = RunCli(L"run " + Quoted(script) + target);
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  Handled('Y');
  EXPECT_EQ(probe_->EditText(), "xy");
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);

  SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello"));
  SendMessageW(edit_, EM_SETSEL, 5, 5);
  r = RunCli(L"run " + Quoted(script) + target + L" --no-key-state");
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  Handled('Y', 2);
  EXPECT_EQ(probe_->EditText(), "helloaxy");
  EXPECT_EQ(probe_->KeysDown(), kNoneDown);
  DeleteFileW(Widen(script).c_str());
}

}  // namespace
}  // namespace vorrel::testing

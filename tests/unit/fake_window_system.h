// A fake window system and virtual clock for the automation core: a tree of
// windows with screen rectangles, and one trace of everything that was sent,
// posted, injected or slept, in order, with the virtual time of each.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "automation/clock.h"
#include "automation/window_system.h"

namespace vorrel::testing {

struct FakeWindow {
  WindowHandle parent = 0;
  std::vector<WindowHandle> children;
  Rect outer;         // screen coordinates
  Point clientOrigin;  // screen position of the client area's top-left
  Point clientSize;    // the client area's width and height
  bool visible = true;
  bool enabled = true;
  bool alive = true;
  bool hung = false;  // sends to it time out
  bool unicode = true;
  std::uint32_t threadId = 7;
  std::uint32_t processId = 9;
  std::string className = "FakeWindow";
  std::uint32_t style = 0;
  std::intptr_t dialogCode = 0;  // the answer to WM_GETDLGCODE
};

struct TraceEvent {
  // kAttach and kDetach: wParam joins (parts) thread lParam; kKeys: `keys`
  // changed in the key state the calling thread sees.
  enum Kind { kPost, kSend, kSleep, kAttach, kDetach, kKeys } kind = kPost;
  std::int64_t atMs = 0;
  WindowHandle window = 0;
  unsigned message = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  int timeoutMs = 0;  // a send's time-out; a sleep's length
  unsigned flags = 0;
  std::vector<KeyStateChange> keys;
  std::int64_t atUs = 0;
};

class FakeSystem final : public WindowSystem, public Clock {
 public:
  FakeSystem();

  // A window whose client area starts `border` pixels inside its outer
  // rectangle (outer in screen coordinates).
  WindowHandle AddWindow(WindowHandle parent, Rect outer, int border = 0);
  FakeWindow& window(WindowHandle handle) { return windows_.at(handle); }

  std::vector<TraceEvent> trace;
  std::vector<RealMouseInput> mouseInputs;
  std::vector<RealKeyInput> keyInputs;
  std::vector<std::string> informationBoxes;
  Point cursor{0, 0};
  int codePage = 936;
  bool capsLock = false;
  std::int64_t nowUs = 0;
  // How long every send that is answered takes, in virtual time.
  std::int64_t sendCostUs = 0;
  std::uint64_t tsc = 0x9E3779B97F4A7C15ull;

  // WindowSystem
  void Post(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  SendOutcome Send(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                   int timeoutMs, unsigned flags) override;
  bool IsWindow(WindowHandle window) override;
  bool IsVisible(WindowHandle window) override;
  bool IsEnabled(WindowHandle window) override;
  bool WindowRect(WindowHandle window, Rect& rect) override;
  WindowHandle FirstChild(WindowHandle window) override;
  WindowHandle NextSibling(WindowHandle window) override;
  WindowHandle RootWindow(WindowHandle window) override;
  WindowHandle DesktopWindow() override { return kDesktop; }
  WindowOwner Owner(WindowHandle window) override;
  bool IsDescendant(WindowHandle ancestor, WindowHandle window) override;
  std::string ClassName(WindowHandle window) override { return Alive(window) ? windows_.at(window).className : ""; }
  std::uint32_t WindowStyle(WindowHandle window) override { return Alive(window) ? windows_.at(window).style : 0; }
  WindowHandle FocusOfThread(std::uint32_t threadId) override;
  bool ClientToScreen(WindowHandle window, Point& point) override;
  bool ScreenToClient(WindowHandle window, Point& point) override;
  bool ClientSize(WindowHandle window, Point& size) override;
  Point CursorPosition() override { return cursor; }
  Point PrimaryScreenSize() override { return {1281, 1025}; }
  unsigned RegisterMessage(std::string_view name) override;
  // A stand-in layout mapping, distinct from every fixed table entry.
  int MapVirtualKeyToScan(int virtualKey) override { return (virtualKey * 3) & 0x7F; }
  // A stand-in layout: the printable ASCII characters have keys (0x10 plus
  // a third of the code), nothing else has.
  int CharacterScanCode(char16_t unit) override { return unit >= 0x20 && unit < 0x7F ? 0x10 + unit / 3 : 0; }
  bool CapsLockOn() override { return capsLock; }
  int AnsiCodePage() override { return codePage; }
  void InjectMouse(const RealMouseInput& input) override { mouseInputs.push_back(input); }
  void InjectKey(const RealKeyInput& input) override { keyInputs.push_back(input); }
  void PumpMessages() override {}
  void ShowInformation(std::string_view text) override { informationBoxes.emplace_back(text); }
  std::uint32_t CurrentThreadId() override { return currentThread; }
  bool AttachInput(std::uint32_t from, std::uint32_t to, bool attach) override;
  bool ChangeKeyState(std::span<const KeyStateChange> changes) override;
  bool IsHung(WindowHandle window) override { return Alive(window) && windows_.at(window).hung; }

  // The window with the keyboard focus, by thread.
  std::map<std::uint32_t, WindowHandle> focus;

  // The thread the calling code runs on, as the system would tell it.
  std::uint32_t currentThread = 5;
  // Threads whose joining the system refuses.
  std::vector<std::uint32_t> refusingThreads;
  // Which thread each joined thread shares its input state with.
  std::map<std::uint32_t, std::uint32_t> joinedTo;
  // The key state each thread's input sees: only the down bits it was given.
  std::map<std::uint32_t, std::map<int, bool>> keyStates;
  // The keys down in the state thread `thread` sees.
  std::vector<int> KeysDown(std::uint32_t thread) const;

  // Clock
  void PreciseSleep(int ms) override;
  // Recorded as a sleep of the milliseconds left, rounded up.
  void SleepUntil(std::int64_t microseconds) override;
  std::int64_t Microseconds() override { return nowUs; }
  std::uint64_t TimeStampCounter() override;
  std::int64_t Milliseconds() override { return nowUs / 1000; }

  static constexpr WindowHandle kDesktop = 0x10;

 private:
  bool Alive(WindowHandle window) const;

  std::map<WindowHandle, FakeWindow> windows_;
  WindowHandle next_ = 0x100;
};

// The messages of the trace (posted and sent), and only the sleeps' lengths.
std::vector<TraceEvent> Messages(const std::vector<TraceEvent>& trace);
std::vector<int> Sleeps(const std::vector<TraceEvent>& trace);

}  // namespace vorrel::testing

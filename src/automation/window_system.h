// What the automation core needs from the window system. The Windows adapter
// (window_system_win32.cpp) is thin; tests use a fake with a virtual clock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vorrel {

// A window handle as an integer, so portable code can hold and print it.
using WindowHandle = std::uintptr_t;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// How a waiting send is made.
enum SendFlags : unsigned {
  kSendNormal = 0,
  // The character byte is in the system's ANSI code page: the system converts
  // it for a Unicode window (joining a lead and a trail byte) as it would for
  // a program that speaks that code page.
  kSendAnsi = 1,
  // Waits the whole time-out even for a window the system judges hung. The
  // judgement is only a guess from the last five seconds: a thread that sat
  // idle that long and has just woken for another sender's message counts
  // as hung until it next looks at its queue.
  kSendWaitIfHung = 2,
};

struct SendOutcome {
  bool delivered = false;  // processed within the time-out
  std::intptr_t result = 0;
};

struct WindowOwner {
  std::uint32_t threadId = 0;  // 0: no such window
  std::uint32_t processId = 0;
};

// One record of real (injected) mouse input; flags are the system's
// mouse-event flags, (x, y) screen or normalised absolute coordinates.
struct RealMouseInput {
  unsigned flags = 0;
  int x = 0;
  int y = 0;
  int wheelData = 0;
  bool alternate = false;  // the older cursor-position and mouse-event calls
};

struct RealKeyInput {
  int virtualKey = 0;
  int scanCode = 0;
  bool keyUp = false;
  bool extended = false;
  bool legacy = false;  // the older key-event call
  bool unicode = false;  // scanCode holds a UTF-16 unit to type
};

// One key of a thread's key state, to be shown down (0x80 set) or up.
struct KeyStateChange {
  int virtualKey = 0;
  bool down = false;
  friend bool operator==(const KeyStateChange&, const KeyStateChange&) = default;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Delivery without waiting; failures are not reported.
  virtual void Post(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
  // Sends and waits until the window has processed the message or the
  // time-out has passed. A window that the system already knows to be hung
  // gives up at once instead of costing the whole time-out again.
  virtual SendOutcome Send(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                           int timeoutMs, unsigned flags) = 0;

  virtual bool IsWindow(WindowHandle window) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual bool IsEnabled(WindowHandle window) = 0;
  // Outer rectangle in screen coordinates; false when the window is gone.
  virtual bool WindowRect(WindowHandle window, Rect& rect) = 0;
  virtual WindowHandle FirstChild(WindowHandle window) = 0;
  virtual WindowHandle NextSibling(WindowHandle window) = 0;
  // The top-level window containing `window` (itself when top-level).
  virtual WindowHandle RootWindow(WindowHandle window) = 0;
  virtual WindowHandle DesktopWindow() = 0;
  virtual WindowOwner Owner(WindowHandle window) = 0;
  // `window` lies inside `ancestor` (a child, a child's child, ...).
  virtual bool IsDescendant(WindowHandle ancestor, WindowHandle window) = 0;
  // The window class name, UTF-8; empty when the window is gone.
  virtual std::string ClassName(WindowHandle window) = 0;
  // The window's style bits (0 when it is gone); reading them asks the
  // window's program nothing.
  virtual std::uint32_t WindowStyle(WindowHandle window) = 0;
  // The window with the keyboard focus in thread `threadId`, as the system
  // reports that thread's input state; 0 when it has none.
  virtual WindowHandle FocusOfThread(std::uint32_t threadId) = 0;
  virtual bool ClientToScreen(WindowHandle window, Point& point) = 0;
  virtual bool ScreenToClient(WindowHandle window, Point& point) = 0;
  // The width and height of the window's client area; false when it is gone.
  virtual bool ClientSize(WindowHandle window, Point& size) = 0;

  virtual Point CursorPosition() = 0;
  virtual Point PrimaryScreenSize() = 0;
  virtual unsigned RegisterMessage(std::string_view name) = 0;
  // MAPVK_VK_TO_VSC of the system's keyboard layout.
  virtual int MapVirtualKeyToScan(int virtualKey) = 0;
  // The scan code of the key that types UTF-16 unit `unit` on that layout
  // (with or without Shift), 0 when no key types it (most characters of an
  // input method).
  virtual int CharacterScanCode(char16_t unit) = 0;
  // The Caps Lock toggle as the calling thread sees it.
  virtual bool CapsLockOn() = 0;
  // The system's ANSI code page (936 on a Chinese Windows).
  virtual int AnsiCodePage() = 0;

  virtual void InjectMouse(const RealMouseInput& input) = 0;
  virtual void InjectKey(const RealKeyInput& input) = 0;
  // Handles the calling thread's queued messages without waiting.
  virtual void PumpMessages() = 0;

  // --- Sharing held modifiers with a target window's thread ---
  virtual std::uint32_t CurrentThreadId() = 0;
  // Joins (attach true) or parts the input state of thread `from` with that
  // of thread `to`, as the system's thread-input attachment does; `from` may
  // be another thread than the caller. A thread joined with itself needs
  // nothing and succeeds. false: the system refused (another desktop, a
  // higher integrity level, a thread without a message queue).
  virtual bool AttachInput(std::uint32_t from, std::uint32_t to, bool attach) = 0;
  // Changes the down bit of the given keys in the key state the calling
  // thread sees (shared with every thread its input is joined with); the
  // other keys and the toggle bits stay as they are.
  virtual bool ChangeKeyState(std::span<const KeyStateChange> changes) = 0;
  // The window's thread has stopped taking its messages, as the system
  // judges it for a hung window; asking sends the window nothing.
  virtual bool IsHung(WindowHandle window) = 0;

  // The system whose windows and threads these are. A window system that
  // answers some questions itself and hands the rest on (a decorator)
  // returns the one it hands them to, so that what is kept per target
  // thread (key_state_share.h) is one record per thread, whichever
  // decorator an object goes through.
  virtual WindowSystem& Underlying() { return *this; }

  // A blocking information box owned by the calling thread's active
  // top-level window, captioned with the program's file name. UTF-8 text.
  virtual void ShowInformation(std::string_view text) = 0;
};

// The real window system (Windows build only).
WindowSystem& SystemWindowSystem();

}  // namespace vorrel

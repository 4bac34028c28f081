// The window-system port over user32.
#include <windows.h>

#include <atomic>
#include <string>

#include "automation/driver_call_thread_win32.h"
#include "automation/window_system.h"
#include "base/trace_win32.h"
#include "base/wide_win32.h"

namespace vorrel {

namespace {

HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle Handle(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }

std::wstring ExecutableName() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring full = path;
  const size_t slash = full.find_last_of(L"\\/");
  return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

class Win32WindowSystem final : public WindowSystem {
 public:
  void Post(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    // A window that has gone takes nothing, as the worker learns by itself;
    // any other refusal (a queue full of 10,000 unread messages) loses input.
    if (!PostMessageW(Hwnd(window), message, wParam, lParam) && GetLastError() != ERROR_INVALID_WINDOW_HANDLE) {
      VORREL_TRACE_FAILED("PostMessageW");
    }
  }

  SendOutcome Send(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                   int timeoutMs, unsigned flags) override {
    // SMTO_ABORTIFHUNG: a window the system already sees as hung (no message
    // handled for five seconds) costs nothing more, instead of each send's
    // full time-out.
    const UINT how = (flags & kSendWaitIfHung) ? SMTO_NORMAL : SMTO_NORMAL | SMTO_ABORTIFHUNG;
    DWORD_PTR result = 0;
    const UINT timeout = static_cast<UINT>(timeoutMs < 0 ? 0 : timeoutMs);
    const LRESULT ok = (flags & kSendAnsi)
                           ? SendMessageTimeoutA(Hwnd(window), message, wParam, lParam, how, timeout, &result)
                           : SendMessageTimeoutW(Hwnd(window), message, wParam, lParam, how, timeout, &result);
    return {ok != 0, static_cast<std::intptr_t>(result)};
  }

  bool IsWindow(WindowHandle window) override { return ::IsWindow(Hwnd(window)) != FALSE; }
  bool IsVisible(WindowHandle window) override { return IsWindowVisible(Hwnd(window)) != FALSE; }
  bool IsEnabled(WindowHandle window) override { return IsWindowEnabled(Hwnd(window)) != FALSE; }

  bool WindowRect(WindowHandle window, Rect& rect) override {
    RECT r;
    if (!GetWindowRect(Hwnd(window), &r)) return false;
    rect = {r.left, r.top, r.right, r.bottom};
    return true;
  }

  WindowHandle FirstChild(WindowHandle window) override { return Handle(GetWindow(Hwnd(window), GW_CHILD)); }
  WindowHandle NextSibling(WindowHandle window) override { return Handle(GetWindow(Hwnd(window), GW_HWNDNEXT)); }
  WindowHandle RootWindow(WindowHandle window) override { return Handle(GetAncestor(Hwnd(window), GA_ROOT)); }
  WindowHandle DesktopWindow() override { return Handle(GetDesktopWindow()); }

  bool IsDescendant(WindowHandle ancestor, WindowHandle window) override {
    return IsChild(Hwnd(ancestor), Hwnd(window)) != FALSE;
  }

  std::string ClassName(WindowHandle window) override {
    wchar_t name[256];
    const int length = GetClassNameW(Hwnd(window), name, 256);
    return length > 0 ? Narrow(std::wstring_view(name, static_cast<size_t>(length))) : std::string();
  }

  std::uint32_t WindowStyle(WindowHandle window) override {
    return static_cast<std::uint32_t>(GetWindowLongW(Hwnd(window), GWL_STYLE));
  }

  WindowHandle FocusOfThread(std::uint32_t threadId) override {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(threadId, &info) ? Handle(info.hwndFocus) : 0;
  }

  WindowOwner Owner(WindowHandle window) override {
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(Hwnd(window), &process);
    return {thread, process};
  }

  bool ClientToScreen(WindowHandle window, Point& point) override {
    POINT p{point.x, point.y};
    if (!::ClientToScreen(Hwnd(window), &p)) return false;
    point = {p.x, p.y};
    return true;
  }

  bool ScreenToClient(WindowHandle window, Point& point) override {
    POINT p{point.x, point.y};
    if (!::ScreenToClient(Hwnd(window), &p)) return false;
    point = {p.x, p.y};
    return true;
  }

  bool ClientSize(WindowHandle window, Point& size) override {
    RECT r;
    if (!GetClientRect(Hwnd(window), &r)) return false;
    size = {r.right - r.left, r.bottom - r.top};
    return true;
  }

  Point CursorPosition() override {
    POINT p{};
    RunOnDriverCallThread([&p] {
      if (!GetCursorPos(&p)) VORREL_TRACE_FAILED("GetCursorPos");
    });
    return {p.x, p.y};
  }

  Point PrimaryScreenSize() override { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

  unsigned RegisterMessage(std::string_view name) override {
    const UINT message = RegisterWindowMessageW(Widen(name).c_str());
    if (message == 0) VORREL_TRACE_FAILED("RegisterWindowMessageW");
    return message;
  }

  int MapVirtualKeyToScan(int virtualKey) override {
    // Asked once per key for the process, as CharacterScanCode below: the
    // driver-call thread's layout never changes, and many workers (or
    // windows kept in step) sending one key at once would otherwise queue
    // at that one thread. 0 is "not asked yet", else the scan code plus one.
    static std::atomic<std::uint32_t> known[256];
    std::atomic<std::uint32_t>* slot = virtualKey >= 0 && virtualKey < 256 ? &known[virtualKey] : nullptr;
    if (slot) {
      if (const std::uint32_t kept = slot->load(std::memory_order_relaxed); kept != 0)
        return static_cast<int>(kept - 1);
    }
    UINT scan = 0;
    RunOnDriverCallThread([&] { scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC); });
    if (slot) slot->store(scan + 1, std::memory_order_relaxed);
    return static_cast<int>(scan);
  }

  int CharacterScanCode(char16_t unit) override {
    // The layout of the driver-call thread never changes, so each answer is
    // asked once for the process and kept: 0 is "not asked yet", else the
    // scan code plus one.
    static std::atomic<std::uint16_t> known[0x10000];
    std::atomic<std::uint16_t>& slot = known[unit];
    if (const std::uint16_t kept = slot.load(std::memory_order_relaxed); kept != 0) return kept - 1;
    UINT scan = 0;
    RunOnDriverCallThread([&] {
      const SHORT key = VkKeyScanW(static_cast<WCHAR>(unit));
      if (key != -1) scan = MapVirtualKeyW(static_cast<UINT>(key & 0xFF), MAPVK_VK_TO_VSC);
    });
    slot.store(static_cast<std::uint16_t>((scan & 0xFF) + 1), std::memory_order_relaxed);
    return static_cast<int>(scan & 0xFF);
  }

  bool CapsLockOn() override { return (GetKeyState(VK_CAPITAL) & 1) != 0; }
  int AnsiCodePage() override { return static_cast<int>(GetACP()); }

  void InjectMouse(const RealMouseInput& input) override {
    if (input.alternate) {
      if (!SetCursorPos(input.x, input.y)) VORREL_TRACE_FAILED("SetCursorPos");
      if (input.flags != 0) mouse_event(input.flags, 0, 0, static_cast<DWORD>(input.wheelData), 0);
      return;
    }
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = input.x;
    in.mi.dy = input.y;
    in.mi.mouseData = static_cast<DWORD>(input.wheelData);
    in.mi.dwFlags = input.flags;
    // Refused when the window in front runs with higher rights than ours.
    if (SendInput(1, &in, sizeof in) != 1) VORREL_TRACE_FAILED("SendInput(mouse)");
  }

  void InjectKey(const RealKeyInput& input) override {
    DWORD flags = (input.keyUp ? KEYEVENTF_KEYUP : 0) | (input.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    if (input.legacy && !input.unicode) {
      keybd_event(static_cast<BYTE>(input.virtualKey), static_cast<BYTE>(input.scanCode), flags, 0);
      return;
    }
    if (input.unicode) flags = KEYEVENTF_UNICODE | (input.keyUp ? KEYEVENTF_KEYUP : 0);
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(input.virtualKey);
    in.ki.wScan = static_cast<WORD>(input.scanCode);
    in.ki.dwFlags = flags;
    if (SendInput(1, &in, sizeof in) != 1) VORREL_TRACE_FAILED("SendInput(keyboard)");
  }

  std::uint32_t CurrentThreadId() override { return GetCurrentThreadId(); }

  bool AttachInput(std::uint32_t from, std::uint32_t to, bool attach) override {
    if (from == to) return true;
    // The system joins only threads that have a message queue; a peek makes
    // the caller's own queue if it has none yet.
    if (from == GetCurrentThreadId()) {
      MSG m;
      PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    }
    return AttachThreadInput(from, to, attach ? TRUE : FALSE) != FALSE;
  }

  bool ChangeKeyState(std::span<const KeyStateChange> changes) override {
    BYTE state[256];
    if (!GetKeyboardState(state)) return false;
    for (const KeyStateChange& c : changes) {
      BYTE& key = state[c.virtualKey & 0xFF];
      key = c.down ? static_cast<BYTE>(key | 0x80) : static_cast<BYTE>(key & ~0x80);
    }
    return SetKeyboardState(state) != FALSE;
  }

  bool IsHung(WindowHandle window) override { return IsHungAppWindow(Hwnd(window)) != FALSE; }

  void PumpMessages() override {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }

  void ShowInformation(std::string_view text) override {
    HWND active = GetActiveWindow();
    HWND owner = active ? GetAncestor(active, GA_ROOT) : nullptr;
    if (!MessageBoxW(owner, Widen(text).c_str(), ExecutableName().c_str(),
                     MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND)) {
      VORREL_TRACE_FAILED("MessageBoxW");
    }
  }
};

}  // namespace

WindowSystem& SystemWindowSystem() {
  static Win32WindowSystem system;
  return system;
}

}  // namespace vorrel

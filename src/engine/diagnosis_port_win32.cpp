// The window facts a diagnosis asks, from the real system.
#include <windows.h>

#include <memory>
#include <vector>

#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "engine/diagnosis_port.h"

namespace vorrel {
namespace {

HWND Hwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }

template <class F>
F UserFunction(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

std::optional<int> TokenIntegrity(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  if (size == 0) {
    VORREL_TRACE_FAILED("GetTokenInformation(TokenIntegrityLevel, size)");
    return std::nullopt;
  }
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
    VORREL_TRACE_FAILED("GetTokenInformation(TokenIntegrityLevel)");
    return std::nullopt;
  }
  PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  if (!sid || !IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0) return std::nullopt;
  return static_cast<int>(*GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1));
}

std::optional<int> ProcessTokenIntegrity(HANDLE process) {
  HANDLE token = nullptr;
  // The finding says the rights cannot be read; the trace says why.
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
    VORREL_TRACE_FAILED("OpenProcessToken");
    return std::nullopt;
  }
  const OwnedHandle owned(token);
  return TokenIntegrity(token);
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

class SystemFacts final : public WindowFacts {
 public:
  bool ClientAreaOf(WindowHandle window, ClientArea& area) override {
    const HWND hwnd = Hwnd(window);
    if (!IsWindow(hwnd)) return false;
    area = {};
    area.minimised = IsIconic(GetAncestor(hwnd, GA_ROOT)) != FALSE;
    if (IsIconic(hwnd)) return RestoredClientArea(hwnd, area);
    RECT client;
    if (!GetClientRect(hwnd, &client)) return false;
    area.width = client.right;
    area.height = client.bottom;
    return true;
  }

  std::string Text(WindowHandle window) override {
    // What the system keeps as the window's text, without WM_GETTEXT: a
    // window that does not answer would hold the caller.
    wchar_t text[256];
    const int length = InternalGetWindowText(Hwnd(window), text, 256);
    return length > 0 ? Narrow(std::wstring(text, static_cast<std::size_t>(length))) : std::string();
  }

  bool ReadOnly(WindowHandle window) override {
    return (GetWindowLongPtrW(Hwnd(window), GWL_STYLE) & ES_READONLY) != 0;
  }

  std::optional<int> ProcessIntegrity(std::uint32_t processId) override {
    if (processId == 0) return std::nullopt;
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
      VORREL_TRACE_FAILED("OpenProcess");
      return std::nullopt;
    }
    return ProcessTokenIntegrity(process.get());
  }

  std::optional<int> OwnIntegrity() override { return ProcessTokenIntegrity(GetCurrentProcess()); }

  int WindowDpi(WindowHandle window) override {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow) {
      if (const UINT dpi = getDpiForWindow(Hwnd(window)); dpi > 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
  }

  int SystemDpi() override {
    // A program that chooses no scale (the runner among them) is told 96
    // whatever the system's scale: the question is asked as one that
    // follows the system's.
    using SetContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto setContext = UserFunction<SetContextFn>("SetThreadDpiAwarenessContext");
    static const auto getDpiForSystem = UserFunction<GetDpiForSystemFn>("GetDpiForSystem");
    if (!setContext || !getDpiForSystem) return ScreenDpi();
    const DPI_AWARENESS_CONTEXT before = setContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    const UINT dpi = getDpiForSystem();
    if (before) setContext(before);
    return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
  }

 private:
  // A minimised top-level window's client area has no size: the one it
  // gets back is its restored outer size less its frame.
  static bool RestoredClientArea(HWND hwnd, ClientArea& area) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hwnd, &placement)) return false;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)) & ~static_cast<DWORD>(WS_MINIMIZE);
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, GetMenu(hwnd) != nullptr, exStyle);
    const RECT& normal = placement.rcNormalPosition;
    // Asked about another process's window, Wine gives the minimised
    // rectangle itself.
    RECT now;
    if (GetWindowRect(hwnd, &now) && EqualRect(&now, &normal)) {
      area.sizeKnown = false;
      return true;
    }
    area.width = (normal.right - normal.left) - (frame.right - frame.left);
    area.height = (normal.bottom - normal.top) - (frame.bottom - frame.top);
    if (area.width < 0) area.width = 0;
    if (area.height < 0) area.height = 0;
    return true;
  }
};

}  // namespace

WindowFacts& SystemWindowFacts() {
  static SystemFacts facts;
  return facts;
}

}  // namespace vorrel

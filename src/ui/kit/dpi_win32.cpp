#include "ui/kit/dpi_win32.h"

#include <cstdlib>

#include "ui/kit/layout.h"

namespace vorrel {
namespace {

template <class F>
F UserFunction(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int DpiOverride() {
  static const int value = [] {
    const char* text = std::getenv("VORREL_DPI");
    const int dpi = text ? std::atoi(text) : 0;
    return dpi >= 72 && dpi <= 480 ? dpi : 0;
  }();
  return value;
}

bool TakeSuggestedPlace(HWND window, LPARAM lParam) {
  if (DpiOverride()) return false;
  const RECT& r = *reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

int WindowDpi(HWND window) {
  if (const int forced = DpiOverride()) return forced;
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

SIZE FrameSizeForClient(int width, int height, DWORD style, DWORD exStyle, bool hasMenu, int dpi) {
  RECT rect{0, 0, width, height};
  using AdjustFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = UserFunction<AdjustFn>("AdjustWindowRectExForDpi");
  if (!(adjustForDpi && adjustForDpi(&rect, style, hasMenu, exStyle, dpi))) {
    AdjustWindowRectEx(&rect, style, hasMenu, exStyle);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

int VerticalScrollBarWidth(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using MetricsForDpiFn = int(WINAPI*)(int, UINT);
  static const auto getDpiForWindow = UserFunction<GetDpiForWindowFn>("GetDpiForWindow");
  static const auto metricsForDpi = UserFunction<MetricsForDpiFn>("GetSystemMetricsForDpi");
  if (getDpiForWindow && metricsForDpi && window) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi > 0) return metricsForDpi(SM_CXVSCROLL, dpi);
  }
  return GetSystemMetrics(SM_CXVSCROLL);
}

HFONT FontCache::At(int dpi) {
  auto found = fonts_.find(dpi);
  if (found != fonts_.end()) return found->second.get();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  using ParametersForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto parametersForDpi = UserFunction<ParametersForDpiFn>("SystemParametersInfoForDpi");
  LOGFONTW font{};
  if (parametersForDpi && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
    font = metrics.lfMessageFont;
  } else if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    font = metrics.lfMessageFont;
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
  } else {
    font.lfHeight = -Scale(12, dpi);
    font.lfCharSet = DEFAULT_CHARSET;
  }
  HFONT made = CreateFontIndirectW(&font);
  fonts_[dpi] = OwnedFont(made);
  return made;
}

}  // namespace vorrel

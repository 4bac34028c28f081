// DPI of windows and the fonts and frames that go with it. The per-monitor
// functions are looked up at run time, so the program still starts on
// systems that lack them (it then uses the system DPI).
#pragma once

#include <windows.h>

#include <map>

#include "ui/kit/owned_win32.h"

namespace vorrel {

// VORREL_DPI from the environment (72 to 480), read once; 0 when unset or
// out of range. Screenshots and tests use it to lay windows out at any scale.
int DpiOverride();

// The DPI to lay `window` out at: the override, else the window's monitor.
int WindowDpi(HWND window);

// WM_DPICHANGED for a window that lays itself out afterwards: moves
// `window` to the place the system suggests (`lParam`) and says whether to
// lay it out at the new DPI; a forced DPI stays, and nothing moves.
bool TakeSuggestedPlace(HWND window, LPARAM lParam);

// The outer rectangle of a window whose client area is `width` x `height`.
SIZE FrameSizeForClient(int width, int height, DWORD style, DWORD exStyle, bool hasMenu, int dpi);

// The width the vertical scroll bar of `window` takes, at the DPI the system
// draws it with (a forced DPI lays controls out but leaves the system's
// scroll bars as they are).
int VerticalScrollBarWidth(HWND window);

// The message font of the system at each DPI asked for, made once.
class FontCache {
 public:
  HFONT At(int dpi);

 private:
  std::map<int, OwnedFont> fonts_;
};

}  // namespace vorrel

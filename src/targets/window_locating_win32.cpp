#include <windows.h>

#include "targets/window_locating.h"

namespace vorrel {

LocatedWindow LocateWindow(int64_t handle) {
  LocatedWindow located;
  located.handle = handle;
  HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
  // Questions the system answers itself: a window whose program stopped
  // answering is located like any other.
  located.exists = handle != 0 && IsWindow(window);
  if (!located.exists) return located;
  HWND top = GetAncestor(window, GA_ROOT);
  located.minimised = IsIconic(top) != FALSE;
  RECT topBox{};
  located.atHidingPlace =
      GetWindowRect(top, &topBox) && topBox.left == kHiddenPosition && topBox.top == kHiddenPosition;
  located.exists = WindowRectOf(handle, located.box);
  return located;
}

WindowBox VirtualScreen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace vorrel

#include <windows.h>

#include "targets/window_picking.h"

namespace vorrel {
namespace {

HWND AsHwnd(int64_t window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }
int64_t AsHandle(HWND window) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(window)); }

class SystemWindows : public PickingWindows {
 public:
  int64_t WindowAt(int x, int y) const override { return AsHandle(WindowFromPoint(POINT{x, y})); }
  int64_t Parent(int64_t window) const override {
    // Only a real parent counts: GetParent also answers the owner.
    return (GetWindowLongPtrW(AsHwnd(window), GWL_STYLE) & WS_CHILD) ? AsHandle(GetParent(AsHwnd(window))) : 0;
  }
  int64_t NextInZOrder(int64_t window) const override { return AsHandle(GetWindow(AsHwnd(window), GW_HWNDNEXT)); }
  bool IsVisible(int64_t window) const override { return IsWindowVisible(AsHwnd(window)) != FALSE; }
  bool Box(int64_t window, WindowBox& box) const override { return WindowRectOf(window, box); }
};

}  // namespace

const PickingWindows& SystemPickingWindows() {
  static const SystemWindows windows;
  return windows;
}

bool WindowRectOf(int64_t window, WindowBox& box) {
  RECT r;
  if (!GetWindowRect(AsHwnd(window), &r)) return false;
  box = {r.left, r.top, r.right - r.left, r.bottom - r.top};
  return true;
}

bool MoveWindowTo(int64_t window, const WindowMove& move) {
  WindowBox current;
  if (!WindowRectOf(window, current)) return false;
  const WindowBox to = ResolveMove(current, move);
  return MoveWindow(AsHwnd(window), to.left, to.top, to.width, to.height, TRUE) != FALSE;
}

void ActivateWindow(int64_t window) {
  HWND target = AsHwnd(window);
  const DWORD theirs = GetWindowThreadProcessId(target, nullptr);
  const DWORD mine = GetCurrentThreadId();
  if (theirs == 0) return;
  const bool attached = theirs != mine && AttachThreadInput(theirs, mine, TRUE);
  SetActiveWindow(target);
  if (attached) AttachThreadInput(theirs, mine, FALSE);
}

int64_t WindowUnderCursor() {
  POINT at;
  if (!GetCursorPos(&at)) return 0;
  return WindowUnderPoint(SystemPickingWindows(), at.x, at.y);
}

}  // namespace vorrel

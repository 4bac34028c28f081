#include <windows.h>

#include "targets/hidden_windows.h"
#include "targets/window_picking.h"

namespace vorrel {
namespace {

// Long enough for a thread that is merely busy for a moment, short enough
// that a click on a button never feels held up.
constexpr UINT kAnswerTimeoutMs = 100;

HWND AsHwnd(int64_t window) { return reinterpret_cast<HWND>(static_cast<intptr_t>(window)); }
int64_t AsHandle(HWND window) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(window)); }

bool WindowAnswers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &result) != 0;
}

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

class SystemPlacing : public PlacingWindows {
 public:
  int64_t TopLevel(int64_t window) const override {
    return IsWindow(AsHwnd(window)) ? AsHandle(GetAncestor(AsHwnd(window), GA_ROOT)) : 0;
  }
  bool Box(int64_t window, WindowBox& box) const override { return WindowRectOf(window, box); }
  void MoveTo(int64_t window, int x, int y) override { MoveWindowTo(window, {x, y, {}, {}}); }
  bool Answers(int64_t window) override { return WindowAnswers(AsHwnd(window)); }
  // The system hands the activation to the window's thread and returns:
  // unlike making it active with joined input, nothing here waits for it.
  void Activate(int64_t window) override { SetForegroundWindow(AsHwnd(window)); }
};

}  // namespace

const PickingWindows& SystemPickingWindows() {
  static const SystemWindows windows;
  return windows;
}

PlacingWindows& SystemPlacingWindows() {
  static SystemPlacing windows;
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
  // SWP_ASYNCWINDOWPOS: a window of another thread gets the move as a
  // request in its queue instead of a message this thread waits on.
  UINT flags = SWP_ASYNCWINDOWPOS | SWP_NOZORDER | SWP_NOACTIVATE;
  if (to.width == current.width && to.height == current.height) flags |= SWP_NOSIZE;
  return SetWindowPos(AsHwnd(window), nullptr, to.left, to.top, to.width, to.height, flags) != FALSE;
}

int64_t WindowUnderCursor() {
  POINT at;
  if (!GetCursorPos(&at)) return 0;
  return WindowUnderPoint(SystemPickingWindows(), at.x, at.y);
}

}  // namespace vorrel

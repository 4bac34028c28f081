#include "targets/hidden_windows.h"

namespace vorrel {
namespace {

bool AtHidingPlace(const WindowBox& box) { return box.left == kHiddenPosition && box.top == kHiddenPosition; }

}  // namespace

void HiddenWindows::Hide(PlacingWindows& windows, int64_t window) {
  const int64_t top = windows.TopLevel(window);
  WindowBox box;
  if (top == 0 || !windows.Box(top, box)) return;
  // A second hide (two rows in one program, or the button pressed twice)
  // finds the window at the hiding place, or still at its own place while
  // the first move is on its way: either way the first remembered place
  // holds. A window moved back by someone else since is remembered afresh.
  if (!AtHidingPlace(box)) places_[top] = box;
  windows.MoveTo(top, kHiddenPosition, kHiddenPosition);
}

bool HiddenWindows::Return(PlacingWindows& windows, int64_t top) {
  const auto hidden = places_.find(top);
  WindowBox box;
  const bool exists = windows.Box(top, box);
  if (hidden != places_.end()) {
    if (exists) windows.MoveTo(top, hidden->second.left, hidden->second.top);
    places_.erase(hidden);
  } else if (exists && AtHidingPlace(box)) {
    windows.MoveTo(top, 0, 0);
  }
  return exists;
}

void HiddenWindows::Show(PlacingWindows& windows, int64_t window) {
  const int64_t top = windows.TopLevel(window);
  if (top == 0) return;
  if (Return(windows, top) && windows.Answers(top)) windows.Activate(top);
}

int64_t HiddenWindows::ReturnEach(PlacingWindows& windows, const std::vector<int64_t>& several) {
  int64_t last = 0;
  for (int64_t window : several) {
    const int64_t top = windows.TopLevel(window);
    if (top != 0 && Return(windows, top)) last = top;
  }
  return last;
}

void HiddenWindows::Show(PlacingWindows& windows, const std::vector<int64_t>& several) {
  const int64_t last = ReturnEach(windows, several);
  if (last != 0 && windows.Answers(last)) windows.Activate(last);
}

void HiddenWindows::ShowAll(PlacingWindows& windows, const std::vector<int64_t>& listed) {
  const int64_t last = ReturnEach(windows, listed);
  RestoreAll(windows);
  // One activation: each would take the front from the one before.
  if (last != 0 && windows.Answers(last)) windows.Activate(last);
}

void HiddenWindows::RestoreAll(PlacingWindows& windows) {
  while (!places_.empty()) Return(windows, places_.begin()->first);
}

}  // namespace vorrel

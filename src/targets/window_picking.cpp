#include "targets/window_picking.h"

namespace vorrel {
namespace {

bool Contains(const WindowBox& box, int x, int y) {
  return x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
}

int64_t Area(const WindowBox& box) { return static_cast<int64_t>(box.width) * box.height; }

}  // namespace

int64_t WindowUnderPoint(const PickingWindows& windows, int x, int y) {
  const int64_t first = windows.WindowAt(x, y);
  if (first == 0) return 0;
  const int64_t parent = windows.Parent(first);
  if (parent == 0) return first;
  int64_t best = first;
  WindowBox box;
  int64_t bestArea = windows.Box(first, box) ? Area(box) : INT64_MAX;
  // A window list that loops back on itself must not hang the pick.
  int steps = 0;
  for (int64_t w = windows.NextInZOrder(first); w != 0 && steps < 100000; w = windows.NextInZOrder(w), ++steps) {
    if (!windows.Box(w, box) || !Contains(box, x, y)) continue;
    if (windows.Parent(w) != parent || !windows.IsVisible(w)) continue;
    if (Area(box) < bestArea) {
      best = w;
      bestArea = Area(box);
    }
  }
  return best;
}

WindowBox ResolveMove(const WindowBox& current, const WindowMove& move) {
  return {move.x.value_or(current.left), move.y.value_or(current.top), move.width.value_or(current.width),
          move.height.value_or(current.height)};
}

}  // namespace vorrel

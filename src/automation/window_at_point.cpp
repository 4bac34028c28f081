#include "automation/window_at_point.h"

#include <cmath>

namespace vorrel {
namespace {

constexpr int kNoDistanceYet = 10000000;

}  // namespace

void FindWindowAtPoint(WindowSystem& windows, WindowHandle window, int x, int y, int& bestDistance,
                       WindowHandle& found) {
  Rect r;
  if (windows.IsVisible(window) && windows.IsEnabled(window) && windows.WindowRect(window, r) && r.left <= x &&
      x <= r.right && r.top <= y && y <= r.bottom) {
    const double dx = static_cast<double>(r.left) - x;
    const double dy = static_cast<double>(r.top) - y;
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    if (bestDistance >= distance) {
      bestDistance = distance;
      found = window;
    }
  }
  for (WindowHandle child = windows.FirstChild(window); child != 0; child = windows.NextSibling(child)) {
    FindWindowAtPoint(windows, child, x, y, bestDistance, found);
  }
}

WindowHandle WindowAtPoint(WindowSystem& windows, WindowHandle root, Point screen) {
  int best = kNoDistanceYet;
  WindowHandle found = 0;
  FindWindowAtPoint(windows, root, screen.x, screen.y, best, found);
  return found;
}

}  // namespace vorrel

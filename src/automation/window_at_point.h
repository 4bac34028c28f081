// Which window of a bound window's tree takes the mouse messages for a
// point: the rule a run's clicks follow, kept in one place so that a look at
// a window before the run (diagnosis.h) picks the same control.
#pragma once

#include "automation/window_system.h"

namespace vorrel {

// The window at screen point (x, y) in the tree of `window`: of the
// visible, enabled windows whose outer rectangle (edges included) holds the
// point, the one whose top-left corner is nearest; on equal distance the one
// visited later (depth first). A disabled or invisible window is passed
// over, its children still visited. `bestDistance` and `found` carry the
// search across the recursion.
void FindWindowAtPoint(WindowSystem& windows, WindowHandle window, int x, int y, int& bestDistance,
                       WindowHandle& found);

// The same from the start: 0 when no window of the tree holds the point.
WindowHandle WindowAtPoint(WindowSystem& windows, WindowHandle root, Point screen);

}  // namespace vorrel

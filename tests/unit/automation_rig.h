// An automation object over the fake window system, with a small window
// tree: a top-level window "top" (client area at screen 100, 200, 400 x 300)
// holding a child "button" (client coordinates 10, 10, 100 x 50) that itself
// holds "inner" (button client 20, 20, 30 x 20).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/plugin_library.h"
#include "fake_window_system.h"

namespace vorrel::testing {

struct AutomationRig {
  AutomationRig();

  // The trace as short texts ("P ldown 1 @button", "S hittest 0 @inner",
  // "pause"), then cleared; the keyboard receiver's WM_GETDLGCODE
  // questions are left out. With `keyState`, also the joins and partings of
  // threads ("join 5>7", "part 5>7") and key-state changes ("keys +17 +162").
  std::vector<std::string> Take(bool keyState = false);
  // Binds the way a run does: display 3, mouse 2, keyboard 1.
  void BindTop() { object.BindWindow(static_cast<std::intptr_t>(top), 3, 2, 1); }

  FakeSystem fake;
  PluginLibrary plugin{fake};
  AutomationObject object{fake, fake, plugin};
  WindowHandle top = 0;
  WindowHandle button = 0;
  WindowHandle inner = 0;
  std::map<WindowHandle, std::string> names;
};

std::intptr_t PackedPoint(int x, int y);

}  // namespace vorrel::testing

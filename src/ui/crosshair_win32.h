// The crosshair of the two window pickers (the main window's and the mouse
// editor's).
#pragma once

#include <windows.h>

namespace vorrel {

// The program's own cursor resource; a cursor built in code from bit masks
// does not show in a picture control on every system. Where the program
// carries no such resource (the test programs), the system's cross. Shared:
// never destroyed.
HCURSOR PickerCrosshair();

}  // namespace vorrel

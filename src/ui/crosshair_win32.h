// The crosshair cursor of the window pickers (main window and mouse
// editor), made from the masks drawn in ui/crosshair.h.
#pragma once

#include <windows.h>

namespace vorrel {

// The caller destroys it.
HCURSOR MakeCrosshairCursor();

}  // namespace vorrel

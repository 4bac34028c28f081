// Letting go of what an automation object holds down in its window, so a run
// that is cut short never leaves a target with a key or button stuck down.
#pragma once

#include "automation/automation_object.h"

namespace vorrel {

// Sends the up of every key and mouse button the object's held-key table
// marks as down (in code order, each once: Shift, Ctrl and Alt also clear
// their left and right sides), through the object's own bound window and
// input modes. Returns how many ups were sent. Call it on the thread that
// uses the object, while it is still bound.
int ReleaseHeldInput(AutomationObject& object);

}  // namespace vorrel

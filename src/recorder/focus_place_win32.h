// What kind of window got the keyboard focus, asked of the system away from
// the hooks: whether it is the recorded window or inside it, and whether it
// hides what is typed (a password box).
#pragma once

#include <windows.h>

#include "recorder/key_placement.h"

namespace vorrel {

// Whether keys that go to `window` (the keyboard focus) go into `target`:
// it is the target, a window inside it, one it is inside, or a menu the
// target's thread shows.
bool InTarget(HWND target, HWND window);

// Password boxes are recognised as: an edit control (any class whose name
// holds "edit", rich edits included) with ES_PASSWORD or answering
// EM_GETPASSWORDCHAR with a character; and, when `askAccessibility`, any
// other control whose accessible object says STATE_SYSTEM_PROTECTED. A
// window that does not answer within a moment is not known. The calling
// thread has COM initialised.
FocusPlace PlaceOfFocus(HWND target, HWND window, LONG objectId, LONG childId, bool askAccessibility);

}  // namespace vorrel

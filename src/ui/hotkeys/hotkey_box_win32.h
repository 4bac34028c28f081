// A read-only edit box turned into a hotkey box: its key and focus messages
// drive the shared HotkeyBoxes state, and it always shows that state's text.
#pragma once

#include <windows.h>

#include "ui/hotkeys/hotkey_boxes.h"
#include "ui/kit/note_balloon_win32.h"

namespace vorrel {

// Makes `edit` read-only, shows the box's text and routes its messages
// through the hotkey box procedure until the edit is destroyed. A key the
// box refuses is said in `note` beside it, when there is one. Tab and
// Shift + Tab move the focus on, as in any other box. `boxes` and `note`
// must outlive the edit control. False when the subclass could not be set.
bool AttachHotkeyBox(HWND edit, HotkeyBoxes& boxes, HotkeyBox which, NoteBalloon* note = nullptr);

// Ends the hotkey box procedure of `edit`, for an owner that goes away
// before its edit controls do.
void DetachHotkeyBox(HWND edit);

// Shows the box's current text in the edit, when it differs.
void ShowHotkeyText(HWND edit, const HotkeyBoxes& boxes, HotkeyBox which);

}  // namespace vorrel

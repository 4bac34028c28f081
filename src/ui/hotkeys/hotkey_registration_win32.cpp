#include "ui/hotkeys/hotkey_registration_win32.h"

namespace vorrel {

SystemHotkeys::~SystemHotkeys() {
  for (int id : registered_) UnregisterHotKey(window_, id);
}

UINT SystemHotkeys::SystemModifiers(int modifiers) {
  // A held combination fires once: repeated notifications would pause the
  // workers several times, and one resume would no longer resume them.
  UINT flags = MOD_NOREPEAT;
  if (modifiers & kHotkeyCtrl) flags |= MOD_CONTROL;
  if (modifiers & kHotkeyShift) flags |= MOD_SHIFT;
  if (modifiers & kHotkeyAlt) flags |= MOD_ALT;
  return flags;
}

bool SystemHotkeys::Register(int id, int modifiers, int keyCode) {
  if (!RegisterHotKey(window_, id, SystemModifiers(modifiers), static_cast<UINT>(keyCode))) return false;
  registered_.insert(id);
  return true;
}

void SystemHotkeys::Unregister(int id) {
  if (registered_.erase(id) != 0) UnregisterHotKey(window_, id);
}

}  // namespace vorrel

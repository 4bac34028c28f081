// "user.ini" beside the program: the hotkey texts in code page 936, read and
// written by the program itself (ui/hotkeys/profile_text.h), so the file is the same
// on every system whatever its own code page.
#pragma once

#include <string>
#include <string_view>

#include "ui/hotkeys/hotkey_settings.h"

namespace vorrel {

// The file `name` in the folder of the running program.
std::wstring FileBesideProgram(std::string_view name);

class SettingsFile {
 public:
  // "user.ini" in the folder of the running program.
  static std::wstring BesideProgram();
};

// The texts the four hotkey boxes start with.
HotkeyTexts LoadSettings(const std::wstring& path);
// Writes the four texts; a file that cannot be written is left as it is,
// silently, so closing never waits on it.
void SaveSettings(const std::wstring& path, const HotkeyTexts& texts);

}  // namespace vorrel

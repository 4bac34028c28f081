// The texts of the global hotkeys: key names, modifier prefixes, and reading
// a saved text back into a combination. These names are not the key names of
// script lines (script/key_names.h).
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

// The modifier set of a hotkey as the boxes and the settings file count it.
enum HotkeyModifier : int { kHotkeyCtrl = 1, kHotkeyShift = 2, kHotkeyAlt = 4 };

inline constexpr int kVkBackspace = 8;
inline constexpr int kVkShift = 16;
inline constexpr int kVkCtrl = 17;
inline constexpr int kVkAlt = 18;
inline constexpr int kVkWin = 91;

// What a box shows when it holds no hotkey.
inline constexpr const char* kNoHotkeyText = "无";

// The name of a virtual-key code in hotkey texts; empty when it has none.
std::string HotkeyNameFromCode(int code);
// The code of a name; 0 when the name is not in the table.
int HotkeyCodeFromName(std::string_view name);

// The modifier bit of Ctrl, Shift or Alt; 0 for any other key.
int HotkeyModifierOfKey(int code);

// "", "Ctrl + ", "Shift + ", "Ctrl + Shift + ", "Alt + ", ... for the sets 0 to 7.
std::string HotkeyPrefix(int modifiers);

// Prefix and key name: "Ctrl + Shift + F5".
std::string FormatHotkeyText(int modifiers, int keyCode);

struct HotkeyCombination {
  int modifiers = 0;
  int keyCode = 0;
};

// Reads a saved text: the modifiers are every one of "Ctrl", "Shift" and
// "Alt" that the text contains, the key is the part after the last " + "
// ("Ctrl + Num +" is Ctrl with Num +). A text whose key is missing, unknown
// or itself a modifier key holds no hotkey: both fields are 0.
HotkeyCombination ParseHotkeyText(std::string_view text);

}  // namespace vorrel

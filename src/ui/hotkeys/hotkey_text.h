// The texts of the global hotkeys: key names, modifier prefixes, and reading
// a saved text back into a combination. These names are not the key names of
// script lines (script/key_names.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// The modifier set of a hotkey as the boxes and the settings file count it.
enum HotkeyModifier : int { kHotkeyCtrl = 1, kHotkeyShift = 2, kHotkeyAlt = 4 };

inline constexpr int kVkBackspace = 8;
inline constexpr int kVkShift = 16;
inline constexpr int kVkCtrl = 17;
inline constexpr int kVkAlt = 18;
inline constexpr int kVkWin = 91;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF24 = 135;

// What a box shows when it holds no hotkey.
inline constexpr const char* kNoHotkeyText = "无";

// The name of a virtual-key code in hotkey texts; empty when it has none.
std::string HotkeyNameFromCode(int code);
// The code of a name; 0 when the name is not in the table.
int HotkeyCodeFromName(std::string_view name);

// Whether a key may be a hotkey without Ctrl or Alt: the function keys F1 to
// F24 and the keys no typing uses (Pause, Scroll Lock, Clear, the volume and
// media keys). Any other key alone is typed in some program, and a hotkey
// takes it from every program. The keypad's other keys with Num Lock off
// send the codes of the arrow and editing keys, which the system's hotkeys
// cannot tell apart from those, so they are not among them.
bool HotkeyKeyStandsAlone(int code);

// Whether the combination may be registered: with Ctrl or Alt any key, else
// only a key that stands alone. Shift adds nothing (Shift + A types "A").
bool HotkeyAllowed(int modifiers, int keyCode);

// The modifier bit of Ctrl, Shift or Alt; 0 for any other key.
int HotkeyModifierOfKey(int code);

// "", "Ctrl + ", "Shift + ", "Ctrl + Shift + ", "Alt + ", ... for the sets 0 to 7.
std::string HotkeyPrefix(int modifiers);

// Prefix and key name: "Ctrl + Shift + F5".
std::string FormatHotkeyText(int modifiers, int keyCode);

// The forms a box may show a text in, the preferred first: as it is, then
// with the separators closed up ("Ctrl+Shift+F12 被占用"), then with the
// modifiers left out from the front, each left out marked by "…" ("…+F12
// 被占用"), down to the key. The box shows the first that fits it, so no
// word and no mark is ever cut off. A text that is no combination ("无")
// has one form.
std::vector<std::string> HotkeyTextForms(std::string_view shown);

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

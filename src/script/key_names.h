// The key-name vocabulary of keyboard action lines: display names shown by the
// keyboard editor and the reading forms that a run turns back into
// virtual-key codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// The display name of a virtual-key code; empty when the key has no name.
std::string KeyNameFromCode(int code);

// Every display name, once each, in the key table's order.
std::vector<std::string> KeyNames();

// The virtual-key code of a key name; 0 when no name matches. Letters of
// names marked case-insensitive may be written in any case. The two display
// names whose reading form differs ("Caps Lock键", "Break") are accepted too,
// so every line the keyboard editor writes can be replayed.
int KeyCodeFromName(std::string_view name);

}  // namespace vorrel

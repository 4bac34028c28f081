#include "ui/hotkeys/hotkey_text.h"

#include <array>

namespace vorrel {

namespace {

struct NamedKey {
  int code;
  const char* name;
};

// Keys whose names are not simply their digit, letter or F-number.
constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace"},         {9, "Tab"},
    {12, "Clear"},            {13, "Enter"},            {16, "Shift"},
    {17, "Ctrl"},             {18, "Alt"},
    {19, "Pause"},            {20, "CapsLock"},
    {27, "Esc"},              {32, "Space"},
    {33, "PgUp"},             {34, "PgDn"},
    {35, "End"},              {36, "Home"},
    {37, "←"},                {38, "↑"},
    {39, "→"},                {40, "↓"},
    {45, "Ins"},              {46, "Del"},
    {91, "Win"},              {93, "Menu"},
    {106, "Num *"},           {107, "Num +"},
    {109, "Num -"},           {110, "Num ."},
    {111, "Num /"},           {144, "NumLock"},
    {145, "ScrollLock"},      {174, "AudioVolumeDown"},
    {175, "AudioVolumeUp"},   {179, "MediaPlayPause"},
    // Sixteen letters: the name was cut short where it was first written
    // and saved files hold it so.
    {181, "LaunchMediaPlaye"}, {186, ";"},
    {187, "="},               {188, ","},
    {189, "-"},               {190, "."},
    {191, "/"},               {192, "`"},
    {219, "["},               {220, "\\"},
    {221, "]"},               {222, "'"},
};

const std::array<std::string, 256>& NameTable() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (const NamedKey& k : kNamedKeys) t[k.code] = k.name;
    for (int d = 0; d <= 9; ++d) t[48 + d] = std::string(1, static_cast<char>('0' + d));
    for (int c = 0; c < 26; ++c) t[65 + c] = std::string(1, static_cast<char>('A' + c));
    for (int d = 0; d <= 9; ++d) t[96 + d] = "Num " + std::to_string(d);
    for (int f = 1; f <= 24; ++f) t[111 + f] = "F" + std::to_string(f);
    return t;
  }();
  return table;
}

constexpr std::string_view kSeparator = " + ";

}  // namespace

std::string HotkeyNameFromCode(int code) {
  if (code < 0 || code > 255) return {};
  return NameTable()[code];
}

int HotkeyCodeFromName(std::string_view name) {
  if (name.empty()) return 0;
  const auto& table = NameTable();
  for (int code = 0; code < 256; ++code) {
    if (table[code] == name) return code;
  }
  return 0;
}

bool HotkeyKeyStandsAlone(int code) {
  if (code >= kVkF1 && code <= kVkF24) return true;
  switch (code) {
    case 12:   // Clear: the keypad's 5 with Num Lock off
    case 19:   // Pause
    case 145:  // Scroll Lock
    case 174:  // the volume and media keys
    case 175:
    case 179:
    case 181:
      return true;
    default:
      return false;
  }
}

bool HotkeyAllowed(int modifiers, int keyCode) {
  return (modifiers & (kHotkeyCtrl | kHotkeyAlt)) != 0 || HotkeyKeyStandsAlone(keyCode);
}

int HotkeyModifierOfKey(int code) {
  switch (code) {
    case kVkCtrl: return kHotkeyCtrl;
    case kVkShift: return kHotkeyShift;
    case kVkAlt: return kHotkeyAlt;
    default: return 0;
  }
}

std::string HotkeyPrefix(int modifiers) {
  std::string prefix;
  if (modifiers & kHotkeyCtrl) prefix += "Ctrl + ";
  if (modifiers & kHotkeyShift) prefix += "Shift + ";
  if (modifiers & kHotkeyAlt) prefix += "Alt + ";
  return prefix;
}

std::string FormatHotkeyText(int modifiers, int keyCode) {
  return HotkeyPrefix(modifiers) + HotkeyNameFromCode(keyCode);
}

std::vector<std::string> HotkeyTextForms(std::string_view shown) {
  std::vector<std::string> forms{std::string(shown)};
  // The parts before the key, each followed by " + "; the key runs to the
  // end or to the mark after a blank (key names hold no blank after a
  // separator but "Num +", whose blank comes before its "+").
  std::vector<std::string_view> modifiers;
  std::string_view rest = shown;
  for (size_t at = rest.find(kSeparator); at != std::string_view::npos && at > 0; at = rest.find(kSeparator)) {
    const std::string_view part = rest.substr(0, at);
    if (HotkeyModifierOfKey(HotkeyCodeFromName(part)) == 0) break;
    modifiers.push_back(part);
    rest.remove_prefix(at + kSeparator.size());
  }
  if (modifiers.empty()) return forms;
  for (size_t dropped = 0; dropped < modifiers.size(); ++dropped) {
    std::string form = dropped == 0 ? "" : "…+";
    for (size_t i = dropped; i < modifiers.size(); ++i) form += std::string(modifiers[i]) + "+";
    forms.push_back(form + std::string(rest));
  }
  forms.push_back("…+" + std::string(rest));
  return forms;
}

HotkeyCombination ParseHotkeyText(std::string_view text) {
  HotkeyCombination c;
  const size_t last = text.rfind(kSeparator);
  const std::string_view keyName = last == std::string_view::npos ? text : text.substr(last + kSeparator.size());
  c.keyCode = HotkeyCodeFromName(keyName);
  // A combination of modifiers alone is no hotkey: the boxes never make
  // one, and the system would be asked to register a key that does not exist.
  if (c.keyCode == 0 || HotkeyModifierOfKey(c.keyCode) != 0) return {};
  const std::string_view modifierPart = last == std::string_view::npos ? std::string_view{} : text.substr(0, last);
  if (modifierPart.find("Ctrl") != std::string_view::npos) c.modifiers |= kHotkeyCtrl;
  if (modifierPart.find("Shift") != std::string_view::npos) c.modifiers |= kHotkeyShift;
  if (modifierPart.find("Alt") != std::string_view::npos) c.modifiers |= kHotkeyAlt;
  return c;
}

}  // namespace vorrel

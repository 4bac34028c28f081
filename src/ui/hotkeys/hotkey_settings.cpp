#include "ui/hotkeys/hotkey_settings.h"

namespace vorrel {

bool IsUsableHotkeyText(const std::string& value) {
  if (value.empty() || value.size() > kMaxHotkeyTextBytes) return false;
  if (value == kNoHotkeyText) return true;
  return ParseHotkeyText(value).keyCode != 0;
}

HotkeyTexts LoadHotkeyTexts(SettingsStore& store) {
  HotkeyTexts texts;
  for (size_t i = 0; i < kHotkeySettings.size(); ++i) {
    const std::optional<std::string> value = store.Read(kSettingsSection, kHotkeySettings[i].key);
    texts[i] = value && IsUsableHotkeyText(*value) ? *value : kHotkeySettings[i].defaultText;
  }
  return texts;
}

void SaveHotkeyTexts(SettingsStore& store, const HotkeyTexts& texts) {
  for (size_t i = 0; i < kHotkeySettings.size(); ++i) {
    store.Write(kSettingsSection, kHotkeySettings[i].key, texts[i]);
  }
}

}  // namespace vorrel

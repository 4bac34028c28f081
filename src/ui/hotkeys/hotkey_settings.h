// The settings file "user.ini": the texts of the four hotkey boxes, loaded
// when the main window is created and saved when it closes. The file itself
// is reached through SettingsStore (the system's profile functions in the
// program).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "ui/hotkeys/hotkey_boxes.h"

namespace vorrel {

inline constexpr const char* kSettingsFileName = "user.ini";
inline constexpr const char* kSettingsSection = "参数配置";

// Settings key and default text of each box, in box order.
struct HotkeySetting {
  const char* key;
  const char* defaultText;
};
inline constexpr std::array<HotkeySetting, kHotkeyBoxCount> kHotkeySettings = {{
    {"开始热键", "Alt + S"},
    {"暂停热键", "Alt + D"},
    {"恢复热键", "Alt + F"},
    {"退出热键", "Alt + X"},
}};

// No hotkey text is longer than this ("Ctrl + Shift + Alt + " and the
// longest key name); anything longer is not one of ours.
inline constexpr size_t kMaxHotkeyTextBytes = 64;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value of a key (UTF-8): empty when the file, section or key is
  // missing; nullopt when the value cannot be read (cut off, not text).
  virtual std::optional<std::string> Read(const std::string& section, const std::string& key) = 0;
  virtual bool Write(const std::string& section, const std::string& key, const std::string& value) = 0;
};

using HotkeyTexts = std::array<std::string, kHotkeyBoxCount>;

// The text each box starts with. A value that is missing, empty, cut off,
// overlong or not a hotkey text counts as missing and gives the box its
// default; "无" stays "无".
HotkeyTexts LoadHotkeyTexts(SettingsStore& store);

// Writes the four texts as the boxes show them. A failed write changes
// nothing else and is not reported: closing must never wait on it.
void SaveHotkeyTexts(SettingsStore& store, const HotkeyTexts& texts);

// Whether a stored value is one the boxes can take: "无" or a hotkey text.
bool IsUsableHotkeyText(const std::string& value);

}  // namespace vorrel

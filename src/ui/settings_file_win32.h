// "user.ini" through the system's profile functions.
#pragma once

#include <string>

#include "ui/hotkey_settings.h"

namespace vorrel {

class SettingsFile : public SettingsStore {
 public:
  explicit SettingsFile(std::wstring path) : path_(std::move(path)) {}

  // "user.ini" in the folder of the running program.
  static std::wstring BesideProgram();

  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  bool Write(const std::string& section, const std::string& key, const std::string& value) override;

  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

// The texts the four hotkey boxes start with.
HotkeyTexts LoadSettings(const std::wstring& path);
// Writes the four texts; a file that cannot be written is left as it is,
// silently, so closing never waits on it.
void SaveSettings(const std::wstring& path, const HotkeyTexts& texts);

}  // namespace vorrel

// The settings file's bytes as the profile functions of a Chinese Windows
// read and write them: lines of code page 936 text, "[section]" headers and
// "key=value" entries. The program reads and edits these bytes itself rather
// than through the system's profile functions, which convert through the
// system's own code page: on any other system they turn the Chinese section
// and key names into "????", find none of them again, and add another copy
// of the section at every save.
#pragma once

#include <optional>
#include <string>

#include "ui/hotkeys/hotkey_settings.h"

namespace vorrel {

class ProfileText : public SettingsStore {
 public:
  explicit ProfileText(std::string cp936Bytes = {}) : bytes_(std::move(cp936Bytes)) {}

  // Names and values are UTF-8 here. Section and key names are compared
  // without the blanks and tabs around them, ASCII letters in any case; a
  // value loses the blanks and tabs around it and one pair of quotes that
  // encloses it. A missing section or key reads as the empty text.
  std::optional<std::string> Read(const std::string& section, const std::string& key) override;
  // Replaces the key's line with "key=value"; a missing key goes after the
  // section's last entry, a missing section to the end of the text. Every
  // other byte stays as it was.
  bool Write(const std::string& section, const std::string& key, const std::string& value) override;

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace vorrel

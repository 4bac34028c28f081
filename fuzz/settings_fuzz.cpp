// "user.ini" is a text file beside the program that anyone may edit. The
// bytes are read here as the system's profile functions read them (code
// page 936 text, "[section]" and "key=value" lines, blanks around names and
// values dropped, values of 255 characters or more cut off), then loaded
// into the four hotkey boxes the way the main window loads them; what the
// boxes then hold must save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_codec.h"
#include "shell/http_text.h"
#include "ui/hotkeys/hotkey_boxes.h"
#include "ui/hotkeys/hotkey_settings.h"

namespace {

class IniStore : public vorrel::SettingsStore {
 public:
  // The first value of each key in each section, as the profile functions
  // find it.
  explicit IniStore(std::string_view fileBytes) {
    const std::string text = vorrel::Cp936ToUtf8(fileBytes.substr(0, fileBytes.find('\0')));
    std::string section;
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string_view line = vorrel::TrimBlanks(std::string_view(text).substr(start, end - start));
      start = end + 1;
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        const size_t close = line.find(']');
        section = std::string(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) continue;
      const std::string key(vorrel::TrimBlanks(line.substr(0, equals)));
      values_.try_emplace({section, key}, vorrel::TrimBlanks(line.substr(equals + 1)));
    }
  }

  std::optional<std::string> Read(const std::string& section, const std::string& key) override {
    const auto it = values_.find({section, key});
    if (it == values_.end()) return std::string();
    if (vorrel::Utf8ToUtf16(it->second).size() >= 255) return std::nullopt;  // cut off by the buffer
    return it->second;
  }
  bool Write(const std::string& section, const std::string& key, const std::string& value) override {
    values_[{section, key}] = value;
    return true;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string> values_;
};

class AcceptingPort : public vorrel::HotkeyPort {
 public:
  bool Register(int, int, int) override { return true; }
  void Unregister(int) override {}
};

vorrel::HotkeyTexts LoadIntoBoxes(vorrel::SettingsStore& store) {
  const vorrel::HotkeyTexts loaded = vorrel::LoadHotkeyTexts(store);
  for (const std::string& text : loaded) {
    if (!vorrel::IsUsableHotkeyText(text)) __builtin_trap();  // junk never reaches a box
  }
  AcceptingPort port;
  vorrel::HotkeyBoxes boxes(port);
  vorrel::HotkeyTexts shown;
  for (int b = 0; b < vorrel::kHotkeyBoxCount; ++b) {
    const auto box = static_cast<vorrel::HotkeyBox>(b);
    boxes.SetUp(box, loaded[b]);
    shown[b] = boxes.SettledText(box);
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IniStore file(std::string_view(reinterpret_cast<const char*>(data), size));
  const vorrel::HotkeyTexts first = LoadIntoBoxes(file);
  vorrel::SaveHotkeyTexts(file, first);
  if (LoadIntoBoxes(file) != first) __builtin_trap();  // saved and loaded back unchanged
  return 0;
}

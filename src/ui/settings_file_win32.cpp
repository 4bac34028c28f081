#include "ui/settings_file_win32.h"

#include <windows.h>

#include <vector>

#include "base/wide_win32.h"

namespace vorrel {

std::wstring SettingsFile::BesideProgram() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return Widen(kSettingsFileName);
    if (n < buffer.size()) {
      std::wstring path(buffer.data(), n);
      const size_t slash = path.find_last_of(L"\\/");
      path.resize(slash == std::wstring::npos ? 0 : slash + 1);
      return path + Widen(kSettingsFileName);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> SettingsFile::Read(const std::string& section, const std::string& key) {
  // Room for any hotkey text with plenty to spare; a value that fills it
  // was cut off and is not one of ours.
  constexpr DWORD kRoom = 256;
  wchar_t buffer[kRoom] = {};
  const DWORD n = GetPrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), L"", buffer, kRoom,
                                           path_.c_str());
  if (n >= kRoom - 1) return std::nullopt;
  return Narrow(std::wstring_view(buffer, n));
}

bool SettingsFile::Write(const std::string& section, const std::string& key, const std::string& value) {
  return WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(value).c_str(),
                                    path_.c_str()) != 0;
}

HotkeyTexts LoadSettings(const std::wstring& path) {
  SettingsFile file(path);
  return LoadHotkeyTexts(file);
}

void SaveSettings(const std::wstring& path, const HotkeyTexts& texts) {
  SettingsFile file(path);
  SaveHotkeyTexts(file, texts);
}

}  // namespace vorrel

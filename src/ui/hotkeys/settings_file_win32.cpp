#include "ui/hotkeys/settings_file_win32.h"

#include <windows.h>

#include <vector>

#include "base/file_io.h"
#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "ui/hotkeys/profile_text.h"

namespace vorrel {
namespace {

// No settings file of ours comes near this; a bigger one is not ours.
constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

// The file's bytes; false when something other than a missing file stands
// in the way (a folder of that name, a file too large, no access), so a save
// leaves it alone.
bool ReadSettingsBytes(const std::wstring& path, std::string& bytes) {
  bytes.clear();
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) {
    return true;
  }
  std::string error;
  return ReadWholeFile(Narrow(path), bytes, error, kMaxSettingsBytes);
}

}  // namespace

std::wstring FileBesideProgram(std::string_view name) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return Widen(name);
    if (n < buffer.size()) {
      std::wstring path(buffer.data(), n);
      const size_t slash = path.find_last_of(L"\\/");
      path.resize(slash == std::wstring::npos ? 0 : slash + 1);
      return path + Widen(name);
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring SettingsFile::BesideProgram() { return FileBesideProgram(kSettingsFileName); }

HotkeyTexts LoadSettings(const std::wstring& path) {
  std::string bytes;
  if (!ReadSettingsBytes(path, bytes)) bytes.clear();
  ProfileText file(std::move(bytes));
  return LoadHotkeyTexts(file);
}

void SaveSettings(const std::wstring& path, const HotkeyTexts& texts) {
  std::string bytes;
  if (!ReadSettingsBytes(path, bytes)) return;
  ProfileText file(bytes);
  SaveHotkeyTexts(file, texts);
  if (file.Bytes() == bytes && !bytes.empty()) return;
  std::string error;
  // At the program's end, with no one left to tell but the trace.
  if (!WriteWholeFile(Narrow(path), file.Bytes(), error)) Trace("the settings file could not be saved: " + error);
}

}  // namespace vorrel

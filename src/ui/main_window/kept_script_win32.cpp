#include "ui/main_window/kept_script_win32.h"

#include <windows.h>

#include <utility>

#include "base/file_io.h"
#include "base/wide_win32.h"

namespace vorrel {
namespace {

constexpr int kAsideAttempts = 100;
constexpr const char* kDamagedText = "文件里有读不出的内容（可能已损坏）";

bool Missing(const std::string& path) {
  if (GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD code = GetLastError();
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Writes `bytes`, or removes the file when there are none.
bool Put(const std::string& path, const std::string& bytes, std::string& error) {
  if (!bytes.empty()) return WriteWholeFile(path, bytes, error);
  if (DeleteFileW(Widen(path).c_str()) || Missing(path)) return true;
  error = "无法删除（错误 " + std::to_string(GetLastError()) + "）";
  return false;
}

}  // namespace

KeptScriptFiles::KeptScriptFiles(std::string scriptPath)
    : scriptPath_(std::move(scriptPath)), controlsPath_(KeptControlsPath(scriptPath_)) {}

KeptScriptFiles::Restored KeptScriptFiles::Restore() {
  Restored restored;
  std::string bytes, error;
  if (ReadWholeFile(controlsPath_, bytes, error)) keptControls_ = KeptControlsFrom(bytes);
  restored.controls = keptControls_;

  if (Missing(scriptPath_)) return restored;
  const bool read = ReadWholeFile(scriptPath_, bytes, error);
  if (read && DecodesWithoutLoss(bytes)) {
    restored.text = KeptScriptText(bytes);
    keptText_ = restored.text;
    return restored;
  }
  // What can be read of it is shown; the file itself stays whole elsewhere.
  if (read) {
    restored.text = KeptScriptText(bytes);
    error = kDamagedText;
  }
  std::string aside;
  if (SetAside(aside)) {
    restored.notice = UnreadableBackupNotice(scriptPath_, error, aside, !restored.text.empty());
  } else {
    scriptBlocked_ = true;
    restored.notice = BackupNotSetAsideNotice(scriptPath_, error);
  }
  return restored;
}

bool KeptScriptFiles::SetAside(std::string& aside) {
  const LocalDateTime now = NowLocal();
  for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
    aside = KeptAsideName(scriptPath_, now, attempt);
    // No MOVEFILE_REPLACE_EXISTING: a file of that name is never replaced.
    if (MoveFileExW(Widen(scriptPath_).c_str(), Widen(aside).c_str(), 0)) return true;
    const DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool KeptScriptFiles::Keep(std::string_view text, const KeptControls& controls, std::string& failedPath,
                           std::string& error) {
  bool ok = true;
  if (!scriptBlocked_ && text != keptText_) {
    if (Put(scriptPath_, text.empty() ? std::string() : KeptScriptBytes(text), error)) {
      keptText_ = text;
    } else {
      ok = false;
      failedPath = scriptPath_;
    }
  }
  if (controls != keptControls_) {
    std::string controlsError;
    if (Put(controlsPath_, controls == KeptControls{} ? std::string() : KeptControlsBytes(controls), controlsError)) {
      keptControls_ = controls;
    } else if (ok) {
      ok = false;
      failedPath = controlsPath_;
      error = controlsError;
    }
  }
  return ok;
}

}  // namespace vorrel

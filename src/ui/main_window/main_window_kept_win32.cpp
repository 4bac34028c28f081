// The main window's kept files: the action area with the keyword and the
// loop controls, read back at the start, written a few seconds after each
// change and at the end.
#include <windows.h>

#include "base/wide_win32.h"
#include "script/script_file.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/hotkeys/settings_file_win32.h"

namespace vorrel {
namespace {

// A file on this machine's own disks: one on a share that no longer
// answers could hold the start up for many seconds.
bool OnLocalDisk(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
  const std::wstring root = Widen(path.substr(0, 2)) + L"\\";
  const UINT type = GetDriveTypeW(root.c_str());
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE || type == DRIVE_RAMDISK;
}

}  // namespace

void MainWindow::RestoreKeptScript() {
  if (hooks_.keptScriptPath.empty()) hooks_.keptScriptPath = FileBesideProgram(kKeptScriptFileName);
  kept_ = std::make_unique<KeptScriptFiles>(Narrow(hooks_.keptScriptPath));
  const KeptScriptFiles::Restored restored = kept_->Restore();
  const KeptControls& kept = restored.controls;
  SetWindowTextUtf8(controls_[kKeywordEdit], kept.keyword);
  SetWindowTextUtf8(controls_[kLoopCountEdit], kept.loopCount);
  SendMessageW(controls_[kEndlessCheck], BM_SETCHECK, kept.endless ? BST_CHECKED : BST_UNCHECKED, 0);
  OnLoopControlsChanged();
  lastScriptName_ = kept.scriptFile;
  SetActionText(restored.text);
  // The area is as opened or saved when the file it came from still holds
  // it; anything else is work that only the backup held (so is the text of
  // a file on a share, which is not looked at now).
  std::string fileText, error;
  if (!restored.text.empty() && OnLocalDisk(kept.scriptFile) && ReadScriptFile(kept.scriptFile, fileText, error) &&
      fileText == ActionText()) {
    savedScript_ = fileText;
  }
  if (!restored.notice.empty()) {
    // Told once the window shows, not from inside its creation.
    keptNotice_ = restored.notice;
    keptNoticeTimer_.Start(Handle(), kKeptNoticeTimer, 0);
  }
}

KeptControls MainWindow::CurrentKeptControls() const {
  KeptControls kept;
  kept.keyword = WindowText(controls_[kKeywordEdit]);
  kept.loopCount = WindowText(controls_[kLoopCountEdit]);
  kept.endless = SendMessageW(controls_[kEndlessCheck], BM_GETCHECK, 0, 0) == BST_CHECKED;
  kept.scriptFile = lastScriptName_;
  return kept;
}

void MainWindow::KeepSoon() {
  // One write for a burst of changes, at most kKeepDelayMs after the first.
  if (kept_ && !closing_ && !keepTimer_.Running()) keepTimer_.Start(Handle(), kKeepTimer, kKeepDelayMs);
}

void MainWindow::KeepNow() {
  keepTimer_.Stop();
  if (!kept_) return;
  std::string path, error;
  if (kept_->Keep(ActionText(), CurrentKeptControls(), path, error)) {
    keepFailureTold_ = false;
    return;
  }
  if (keepFailureTold_) return;
  keepFailureTold_ = true;  // before the box, whose loop serves the next timer
  ShowMessage(BackupNotWrittenNotice(path, error), "友情提示", MB_ICONEXCLAMATION);
}

void MainWindow::SaveKeptScript() {
  keepTimer_.Stop();
  // Closing never waits on a question: a failed write is not told here.
  std::string path, error;
  if (kept_) kept_->Keep(ActionText(), CurrentKeptControls(), path, error);
}

bool MainWindow::OnScriptAreaTimer(UINT_PTR id) {
  if (id == kKeepTimer) {
    KeepNow();
    return true;
  }
  if (id == kKeptNoticeTimer) {
    keptNoticeTimer_.Stop();
    const std::string notice = std::move(keptNotice_);
    keptNotice_.clear();
    if (!notice.empty()) ShowMessage(notice, "友情提示", MB_ICONEXCLAMATION);
    return true;
  }
  return false;
}

}  // namespace vorrel

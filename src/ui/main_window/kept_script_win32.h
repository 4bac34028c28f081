// The two kept files of the action area (see ui/main_window/kept_script.h): read at the
// start, a backup that cannot be read set aside under another name, and
// written again whenever what they would hold changed.
#pragma once

#include <string>
#include <string_view>

#include "ui/main_window/kept_script.h"

namespace vorrel {

class KeptScriptFiles {
 public:
  // `scriptPath`: the backup of the action area (UTF-8); the controls are
  // kept beside it (KeptControlsPath).
  explicit KeptScriptFiles(std::string scriptPath);

  struct Restored {
    std::string text;       // the area's text, empty when there was none
    KeptControls controls;  // the defaults when none were kept
    // What the user is to be told: a backup that could not be read whole;
    // empty when all went well.
    std::string notice;
  };
  // Reads both files. A backup that exists but cannot be read, or holds
  // bytes that do not read as text, is renamed (never deleted, never
  // overwritten) to a name of KeptAsideName, and what could be read of it
  // is restored; when even the renaming fails, the backup is left as it is
  // and never written during this run.
  Restored Restore();

  // Writes each file whose content differs from what it was last read or
  // written with; an empty text removes the backup, default controls remove
  // theirs. False, with the file's path and the reason, when a write
  // failed (it is tried again at the next call).
  bool Keep(std::string_view text, const KeptControls& controls, std::string& failedPath, std::string& error);

  const std::string& ScriptPath() const { return scriptPath_; }

 private:
  bool SetAside(std::string& aside);

  std::string scriptPath_;
  std::string controlsPath_;
  std::string keptText_;        // what the backup holds (empty: no file)
  KeptControls keptControls_;   // what the controls file holds (defaults: no file)
  bool scriptBlocked_ = false;  // an unreadable backup could not be set aside
};

}  // namespace vorrel

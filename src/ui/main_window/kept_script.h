// The action area kept between two runs of the program: written to a file
// beside the program a few seconds after each change and at every ending
// (close box, "退出", the exit hotkey, the end of the session), and read back
// at the next start, so neither a way of ending nor a crash, a kill or a
// power cut loses more than the last few seconds of the script in it.
// Beside it, a second small file keeps the main window's loop controls and
// keyword, and the script file the area came from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/local_time.h"
#include "script/script_file.h"

namespace vorrel {

inline constexpr const char* kKeptScriptFileName = "动作区备份.txt";
// How long after a change the kept files are written: a burst of typing
// costs one write, and a crash loses at most these last seconds.
inline constexpr unsigned kKeepDelayMs = 3000;

// The file's bytes: a script file as "保存脚本" writes it (code page 936),
// so the user can also open it as a script; UTF-8 with its byte-order mark
// for a text that code page 936 cannot hold, which is kept all the same.
std::string KeptScriptBytes(std::string_view text);
// The text back from those bytes (any script file reads).
std::string KeptScriptText(std::string_view bytes);

// What opening and clearing ask before they replace or empty an area whose
// text differs from the one last opened or saved.
inline constexpr const char* kClearUnsavedQuestion = "动作区的脚本还没有保存，确定要清空吗？";
inline constexpr const char* kClearUnsavedCaption = "友情提示";
std::string OpenUnsavedQuestion(const std::string& path);
// Whether clearing or replacing `text` loses work: it is not empty and is
// not what was last opened from or saved to a file.
bool ClearLosesWork(std::string_view text, std::string_view lastSavedOrOpened);

// "保存脚本" of a text that code page 936 cannot hold: which characters,
// where, and whether to save it as UTF-8 instead.
std::string Utf8SaveQuestion(const std::vector<UnencodableCharacter>& characters);

// The values of the main window kept with the action area. The values of
// the target rows are not among them: they may be passwords.
struct KeptControls {
  std::string keyword;            // "窗口关键字"
  std::string loopCount = "1";    // "循环次数", as typed
  bool endless = false;           // "无限次数"
  std::string scriptFile;         // the file last opened or saved
  friend bool operator==(const KeptControls&, const KeptControls&) = default;
};
// The second file beside the backup: its name is the backup's with ".ini"
// for its ".txt".
std::string KeptControlsPath(const std::string& keptScriptPath);
// Lines "name=value" (CR LF), in code page 936 or, for a keyword or a
// path that code page 936 cannot hold, UTF-8 behind its byte-order mark. A
// value ends at its line's end: a line break in a keyword (which a
// one-line box never shows) ends it there.
std::string KeptControlsBytes(const KeptControls& controls);
// Names it does not know, and lines without "=", are passed over; a missing
// name keeps its default.
KeptControls KeptControlsFrom(std::string_view bytes);

// Where a backup that cannot be read is kept aside: beside it, "无法读取",
// the local time (digits) and, from the second try on, the try's number,
// before its extension. "D:\\v\\动作区备份.txt" at 20270104-203427 becomes
// "D:\\v\\动作区备份.无法读取.20270104-203427.txt", then ".20270104-203427-2.txt".
std::string KeptAsideName(const std::string& keptScriptPath, const LocalDateTime& time, int attempt);

// What the user is told when the backup could not be read at the start or
// could not be written.
std::string UnreadableBackupNotice(const std::string& path, const std::string& why, const std::string& aside,
                                   bool partRestored);
std::string BackupNotSetAsideNotice(const std::string& path, const std::string& why);
std::string BackupNotWrittenNotice(const std::string& path, const std::string& why);

}  // namespace vorrel

// The action area kept between two runs of the program: written to a file
// beside the program at every ending (close box, "退出", the exit hotkey,
// the end of the session) and read back at the next start, so no way of
// ending loses the script in it.
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

inline constexpr const char* kKeptScriptFileName = "动作区备份.txt";

// The file's bytes: a script file as "保存脚本" writes it (code page 936),
// so the user can also open it as a script; UTF-8 with its byte-order mark
// for a text that code page 936 cannot hold, which is kept all the same.
std::string KeptScriptBytes(std::string_view text);
// The text back from those bytes (any script file reads).
std::string KeptScriptText(std::string_view bytes);

// What "清空脚本" asks before it empties an area whose text differs from
// the one last opened or saved.
inline constexpr const char* kClearUnsavedQuestion = "动作区的脚本还没有保存，确定要清空吗？";
inline constexpr const char* kClearUnsavedCaption = "友情提示";
// Whether clearing `text` loses work: it is not empty and is not what was
// last opened from or saved to a file.
bool ClearLosesWork(std::string_view text, std::string_view lastSavedOrOpened);

}  // namespace vorrel

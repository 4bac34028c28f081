// The rules of the action area that need no window: its action count and
// the name a script is saved under.
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

// The number of lines of the action area: every part before a CR LF counts,
// also an empty one; the rest after the last CR LF counts when not empty.
// The text is UTF-8, in which no byte of a multi-byte character can be a CR
// or an LF, so a CR LF is never found inside a character (as the count of the
// code page 936 text steps over its double-byte characters).
int ActionCount(std::string_view text);

// What an editor's line (ending with CR LF) adds at the end of `text`: the
// line itself, with a CR LF before it when the text has a last line without
// one, so the line never joins that last line and the count goes up by one.
std::string TextToAppend(std::string_view text, std::string_view line);

// "数量：" and the count.
std::string ActionCountText(int count);

// The file a save writes for the chosen name: the name itself when it holds
// ".txt" anywhere (case-sensitive), else the name followed by ".txt".
std::string ScriptSavePath(const std::string& chosen);

}  // namespace vorrel

// The rules of the action area that need no window: its action count, the
// name a script is saved under and its right-click menu's edit commands.
#pragma once

#include <array>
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

// The edit commands the action area's right-click menu offers after the
// items of the menu "脚本", in this order, with their captions.
enum class EditCommand { kUndo, kCut, kCopy, kPaste, kDelete, kSelectAll };
struct EditCommandRow {
  EditCommand command;
  const char* text;
};
inline constexpr std::array<EditCommandRow, 6> kEditCommands = {{
    {EditCommand::kUndo, "撤销"},
    {EditCommand::kCut, "剪切"},
    {EditCommand::kCopy, "复制"},
    {EditCommand::kPaste, "粘贴"},
    {EditCommand::kDelete, "删除"},
    {EditCommand::kSelectAll, "全选"},
}};

// What decides which edit commands can be chosen (selection in characters).
struct EditState {
  bool canUndo = false;
  int selectionStart = 0, selectionEnd = 0;
  int length = 0;
  bool clipboardHasText = false;
};
// As the system's edit menu has it: undo when there is something to undo;
// cut, copy and delete with a selection; paste with text on the clipboard;
// select all unless all is selected already (so never in an empty area).
bool EditCommandEnabled(EditCommand command, const EditState& state);

}  // namespace vorrel

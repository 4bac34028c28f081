#include "ui/main_window/script_area.h"

namespace vorrel {

int ActionCount(std::string_view text) {
  int count = 0;
  size_t start = 0;
  for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", start)) {
    ++count;
    start = at + 2;
  }
  if (start < text.size()) ++count;
  return count;
}

std::string TextToAppend(std::string_view text, std::string_view line) {
  std::string added;
  if (!text.empty() && !text.ends_with("\r\n")) added = "\r\n";
  added += line;
  return added;
}

std::string ActionCountText(int count) { return "数量：" + std::to_string(count); }

std::string ScriptSavePath(const std::string& chosen) {
  return chosen.find(".txt") != std::string::npos ? chosen : chosen + ".txt";
}

bool EditCommandEnabled(EditCommand command, const EditState& state) {
  const bool selection = state.selectionEnd != state.selectionStart;
  switch (command) {
    case EditCommand::kUndo: return state.canUndo;
    case EditCommand::kCut:
    case EditCommand::kCopy:
    case EditCommand::kDelete: return selection;
    case EditCommand::kPaste: return state.clipboardHasText;
    case EditCommand::kSelectAll: return state.selectionStart != 0 || state.selectionEnd != state.length;
  }
  return false;
}

}  // namespace vorrel

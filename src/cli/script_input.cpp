#include "cli/script_input.h"

#include <filesystem>
#include <system_error>

#include "script/script_action.h"

namespace vorrel {

bool ReadScriptForCommand(const std::string& path, DecodedScript& script, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(std::filesystem::path(std::u8string(path.begin(), path.end())), ignored)) {
    error = ScriptUnreadableText(path, "这是文件夹，不是文件");
    return false;
  }
  std::string reason;
  if (!ReadScriptFile(path, script, reason)) {
    error = ScriptUnreadableText(path, reason);
    return false;
  }
  return true;
}

bool HasAction(const std::string& script) {
  for (std::string_view line : SplitScriptLines(script)) {
    if (ParseActionLine(line).IsAction()) return true;
  }
  return false;
}

}  // namespace vorrel

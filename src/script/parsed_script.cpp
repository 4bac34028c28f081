#include "script/parsed_script.h"

namespace vorrel {

ParsedScript ParseScript(std::string_view script) {
  const std::vector<std::string_view> lines = SplitScriptLines(script);
  ParsedScript parsed;
  parsed.actions.reserve(lines.size());
  for (std::string_view line : lines) parsed.actions.push_back(ParseActionLine(line));
  return parsed;
}

}  // namespace vorrel

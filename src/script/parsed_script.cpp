#include "script/parsed_script.h"

#include <algorithm>
#include <unordered_map>

namespace vorrel {

ParsedScript ParseScript(std::string_view script) { return ParseScript(SplitScriptLines(script)); }

ParsedScript ParseScript(std::string_view script, std::vector<int32_t> lineNumbers) {
  ParsedScript parsed = ParseScript(script);
  parsed.lineNumbers = std::move(lineNumbers);
  for (ScriptError& e : parsed.errors) {
    e.line = parsed.LineNumber(static_cast<size_t>(e.line - 1));
    if (e.firstLine > 0) e.firstLine = parsed.LineNumber(static_cast<size_t>(e.firstLine - 1));
  }
  return parsed;
}

ParsedScript ParseScript(const std::vector<std::string_view>& lines) {
  ParsedScript parsed;
  parsed.actions.reserve(lines.size());
  for (std::string_view line : lines) parsed.actions.push_back(ParseActionLine(line));

  // The first label of a name is the place; a second one is an error.
  std::unordered_map<std::string_view, int32_t> labels;
  for (size_t i = 0; i < parsed.actions.size(); ++i) {
    const ParsedAction& a = parsed.actions[i];
    if (!a.IsAction() || a.kind != ActionKind::kLabel) continue;
    const std::string& name = a.As<LabelAction>().name;
    const auto [at, first] = labels.emplace(name, static_cast<int32_t>(i));
    if (!first) {
      parsed.errors.push_back({ScriptError::Kind::kLabelTwice, static_cast<int>(i) + 1, name, at->second + 1});
    }
  }
  for (size_t i = 0; i < parsed.actions.size(); ++i) {
    ParsedAction& a = parsed.actions[i];
    for (JumpTarget* target : a.Targets()) {
      if (target->label.empty()) continue;  // the next line
      const auto at = labels.find(target->label);
      if (at == labels.end()) {
        parsed.errors.push_back({ScriptError::Kind::kUnknownLabel, static_cast<int>(i) + 1, target->label, 0});
        continue;
      }
      target->index = at->second;
    }
    if (a.IsAction() && a.kind == ActionKind::kJump && a.As<JumpAction>().times >= 0) {
      a.Edit<JumpAction>().counter = parsed.countedJumps++;
    }
  }
  // Errors in line order, a line's own in field order.
  std::stable_sort(parsed.errors.begin(), parsed.errors.end(),
                   [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
  return parsed;
}

std::vector<std::string> ScriptLabels(std::string_view script) {
  std::vector<std::string> names;
  for (const ParsedAction& a : ParseScript(script).actions) {
    if (!a.IsAction() || a.kind != ActionKind::kLabel) continue;
    const std::string& name = a.As<LabelAction>().name;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

}  // namespace vorrel

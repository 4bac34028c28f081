// A whole script read as a run reads it: its lines in order, each parsed
// once, and its labels resolved once: every jump and find line holds the
// index of the line it goes on at. A run parses the action area once per
// change and lets every worker read the same copy, so a big script costs
// its memory once, not once per window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_action.h"

namespace vorrel {

// What keeps a script from running at all. Label names are compared as
// written: exactly, case and blanks included.
struct ScriptError {
  enum class Kind : uint8_t {
    kUnknownLabel,  // a jump or find line names a label no line has
    kLabelTwice,    // a second label of a name an earlier line has
  };
  Kind kind = Kind::kUnknownLabel;
  int line = 0;  // from 1: the line naming the label, or the second label
  std::string label;
  int firstLine = 0;  // kLabelTwice: the line of the first label of the name
  friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

struct ParsedScript {
  std::vector<ParsedAction> actions;  // one per line, lines that do nothing included
  std::vector<ScriptError> errors;    // in line order; a script with any does not run
  int32_t countedJumps = 0;           // the counts a pass keeps (JumpAction::counter)
  // The number the user finds each line at, where it is not its place: a
  // script tidied of its blank lines keeps the numbers of the text it was
  // tidied from (TidiedScript). Empty: line i is numbered i + 1.
  std::vector<int32_t> lineNumbers;
  bool Runnable() const { return errors.empty(); }
  int LineNumber(size_t index) const {
    return index < lineNumbers.size() ? lineNumbers[index] : static_cast<int>(index) + 1;
  }
};

ParsedScript ParseScript(std::string_view script);
// The same with the numbers the user finds the lines at (one per line;
// ParsedScript::lineNumbers): the errors name lines by them.
ParsedScript ParseScript(std::string_view script, std::vector<int32_t> lineNumbers);
// The same for a script already split into its lines (SplitScriptLines).
ParsedScript ParseScript(const std::vector<std::string_view>& lines);

// The labels of `script` in line order, each name once (the first line
// that has it): what the editors offer to jump to.
std::vector<std::string> ScriptLabels(std::string_view script);

}  // namespace vorrel

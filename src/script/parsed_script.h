// A whole script read as a run reads it: its lines in order, each parsed
// once. A run parses the action area once per change and lets every worker
// read the same copy, so a big script costs its memory once, not once per
// window.
#pragma once

#include <string_view>
#include <vector>

#include "script/script_action.h"

namespace vorrel {

struct ParsedScript {
  std::vector<ParsedAction> actions;  // one per line, lines that do nothing included
};

ParsedScript ParseScript(std::string_view script);

}  // namespace vorrel

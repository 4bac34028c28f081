// The tidy-up a run applies to the script before it starts: blank lines
// between lines go, and one leading and one trailing CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// Every line feed followed by white space up to a carriage return loses
// everything from that line feed to the last such carriage return, which joins
// the two line breaks into one. White space is space, tab, CR, LF, vertical
// tab and form feed. Then one CR LF is dropped from each end, if present.
std::string ScriptCleanup(std::string_view script);

// A script tidied as ScriptCleanup tidies it, with the line of the
// original each of its lines begins on, from 1: a run of a file names its
// lines as the file numbers them (ParsedScript::lineNumbers).
struct TidiedScript {
  std::string text;
  std::vector<int32_t> lineNumbers;  // one per line of `text` (SplitScriptLines)
};
TidiedScript TidyScript(std::string_view script);

}  // namespace vorrel

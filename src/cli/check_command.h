// `vorrel-cli check SCRIPT`: shows line by line what a run will do with a
// script, so a user can see why a line does nothing, and serves as a gate a
// scheduled job runs before `run`.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/line_warnings.h"
#include "script/parsed_script.h"
#include "script/script_file.h"

namespace vorrel {

struct CheckTally {
  int actions = 0;
  int noActions = 0;  // lines that do nothing (blank lines not counted: a run removes them)
  int warnings = 0;
  int errors = 0;  // what keeps the script from running (ScriptError)
  bool Clean() const { return actions > 0 && noActions == 0 && warnings == 0 && errors == 0; }
};

// The second column of a line that is no action, and of a blank line.
inline constexpr const char* kNoActionWord = "不会执行";
inline constexpr const char* kBlankLineWord = "空行";

// One report line (without line break) for line `number` of a script, its
// columns separated by tabs: number, kind word or kNoActionWord or
// kBlankLineWord, the values a run uses (where jumps and finds go on) or why
// the line does nothing, then "错误：…" for what keeps the script from
// running and "警告：…" for what to warn about. `script` is the whole script
// as ParseScript read it, for the labels; without it the line is read as a
// script of its own. Adds the line to `tally`.
std::string DescribeScriptLine(int number, std::string_view line, CheckTally& tally,
                               const FileExists& exists = FileExistsOnDisk, const ParsedScript* script = nullptr);

// Writes the report of a whole script: one line per script line, a line on
// how the file was read when it was not plain code page 936 with CR LF, and
// the closing count.
CheckTally DescribeScript(const DecodedScript& script, std::ostream& out,
                          const FileExists& exists = FileExistsOnDisk);

// The command: exit code 0 when every line is a clean action, 1 when a line
// does nothing, has a warning or an error (or there is no action at all), 2
// when the file cannot be read.
int RunCheckCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vorrel

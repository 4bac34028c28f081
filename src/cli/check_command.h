// `vorrel-cli check SCRIPT`: shows line by line what a run will do with a
// script, so a user can see why a line does nothing.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace vorrel {

// One report line (without line break) for line `number` of a script.
std::string DescribeScriptLine(int number, std::string_view line);

// Writes the report of a whole script text to `out`.
void DescribeScript(std::string_view script, std::ostream& out);

// The command: exit code 0, or 2 with a one-line error when the file cannot
// be read.
int RunCheckCommand(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vorrel

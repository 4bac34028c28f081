// The runner's usage texts: the whole help, and the part of one command that
// a usage error of that command prints.
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

// What `vorrel-cli help` prints: every command and option with one line on
// what it does, Ctrl+C and the exit codes, then which output lines are
// meant for scripts and how the output is encoded.
std::string HelpText();

// The usage of `command` ("check", "run", "record", "find", "diagnose", "findimage") with its
// options; the command list for any other word.
std::string CommandUsage(std::string_view command);

// True for the words that ask for help: help, -h, --help, /?.
bool IsHelpWord(std::string_view word);
// True for the name of one of the runner's commands ("run", "check"...).
bool IsCommand(std::string_view word);

}  // namespace vorrel

// What the headless runner takes from its command line and from the script
// files it checks: option lists for `run`, `diagnose`, `findimage` and
// `findcolor`,
// window titles it prints one per line, and every line of a script `check`
// describes. Bad
// options get an error, never an exception; a title never breaks its line.
//
// Input: NUL-separated arguments; the whole input is also read as a script
// file for `check` and for the check before a run (the arguments then are
// a window's values).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check_command.h"
#include "cli/diagnose_command.h"
#include "cli/findcolor_command.h"
#include "cli/findimage_command.h"
#include "cli/run_command.h"
#include "cli/script_input.h"
#include "cli/usage.h"
#include "engine/run_check.h"
#include "script/script_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t start = 0; start <= input.size() && args.size() < 64;) {
    size_t cut = input.find('\0', start);
    if (cut == std::string_view::npos) cut = input.size();
    args.emplace_back(input.substr(start, cut - start));
    start = cut + 1;
  }

  vorrel::RunOptions run;
  std::string error;
  if (vorrel::ParseRunArguments(args, run, error)) {
    if (run.scriptPath.empty() || !error.empty()) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  error.clear();
  if (!vorrel::ParseFindImageOptions(args, error) && error.empty()) __builtin_trap();
  error.clear();
  if (!vorrel::ParseFindColourOptions(args, error) && error.empty()) __builtin_trap();
  error.clear();
  vorrel::DiagnoseOptions diagnose;
  if (vorrel::ParseDiagnoseArguments(args, diagnose, error)) {
    if ((diagnose.windows.empty() && diagnose.keywords.empty()) || !error.empty()) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();
  }

  for (const std::string& a : args) {
    const std::string title = vorrel::OneLineTitle(a);
    for (char c : title) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    }
    vorrel::IsHelpWord(a);
  }
  if (!args.empty()) vorrel::CommandUsage(args[0]);

  // `check` on the whole input as a script file, files never found.
  const vorrel::DecodedScript script = vorrel::DecodeScriptFile(input);
  std::ostringstream out;
  const auto nowhere = [](const std::string&) { return false; };
  const vorrel::CheckTally tally = vorrel::DescribeScript(script, out, nowhere);
  if (tally.actions > 0 && !vorrel::HasAction(script.text)) __builtin_trap();

  // The check before a run, with the arguments as two windows' values and
  // no file readable: a finding names a line, and never holds a value that
  // the script itself does not hold.
  const std::vector<vorrel::CheckedTarget> targets = {{1, args}, {2, {"\x01value\x02"}}};
  for (const vorrel::RunFinding& f : vorrel::CheckBeforeRun(script.text, targets, [](const std::string&) {
         return std::string("unreadable");
       })) {
    if (f.line < 1 || !f.text.starts_with("第" + std::to_string(f.line) + "行：")) __builtin_trap();
    if (f.text.find("\x01value\x02") != std::string::npos && script.text.find("\x01value\x02") == std::string::npos) {
      __builtin_trap();
    }
  }
  return 0;
}

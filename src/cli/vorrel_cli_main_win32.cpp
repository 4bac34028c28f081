// vorrel-cli: the headless side of Vorrel. Text inside is UTF-8; the
// console session writes it out (see console_win32.h).
#include <windows.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "cli/check_command.h"
#include "cli/console_win32.h"
#include "cli/diagnose_command.h"
#include "cli/findcolor_command.h"
#include "cli/findimage_command.h"
#include "cli/record_command.h"
#include "cli/run_command.h"
#include "cli/runner_texts.h"
#include "cli/sync_command.h"
#include "cli/usage.h"
#include "engine/run_worker.h"

namespace {

std::string usageCommand;  // the command whose usage a usage error prints

int Usage(const std::string& problem) {
  std::cerr << "vorrel-cli: " << problem << "\n" << vorrel::CommandUsage(usageCommand);
  std::cerr.flush();
  return 2;
}

int Help(const std::string& command) {
  std::cout << (command.empty() ? vorrel::HelpText() : vorrel::CommandUsage(command));
  std::cout.flush();
  return 0;
}

int Dispatch(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("没有给出命令");
  const std::string& command = args[0];
  if (vorrel::IsHelpWord(command)) return Help(args.size() > 1 ? args[1] : "");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  usageCommand = command;
  for (const std::string& word : rest) {
    // "-h" may be a keyword or a title; only the first word after the command asks for help.
    if (vorrel::IsHelpWord(word) && &word == &rest.front()) return Help(command);
  }
  if (command == "check") {
    if (rest.size() != 1) return Usage("check 要给出一个脚本文件");
    const int code = vorrel::RunCheckCommand(rest[0], std::cout, std::cerr);
    std::cout.flush();
    return code;
  }
  if (command == "run") return vorrel::RunRunCommand(rest, std::cout, std::cerr);
  if (command == "record") return vorrel::RunRecordCommand(rest, std::cout, std::cerr);
  if (command == "sync") return vorrel::RunSyncCommand(rest, std::cout, std::cerr);
  if (command == "find") return vorrel::RunFindCommand(rest, std::cout, std::cerr);
  if (command == "findimage") return vorrel::FindImageMain(rest, Usage);
  if (command == "findcolor") return vorrel::FindColourMain(rest, Usage);
  if (command == "diagnose") return vorrel::RunDiagnoseCommand(rest, std::cout, std::cerr);
  usageCommand.clear();
  return Usage(vorrel::UnknownCommandText(command));
}

// "--trace FILE" in front of the command: false (after saying why) when
// it has no file or the file cannot be written.
bool StartTrace(std::vector<std::string>& args) {
  std::string path, error;
  if (!vorrel::TakeTraceSwitch(args, path)) {
    Usage(vorrel::kTraceNeedsFileText);
    return false;
  }
  if (!path.empty() && !vorrel::StartTraceFile(path, error)) {
    std::cerr << "vorrel-cli: " << vorrel::TraceFileUnwritableText(path, error) << "\n";
    return false;
  }
  // The command's name only: its other words may name windows or files.
  vorrel::TraceProgramStart("vorrel-cli", !args.empty() && vorrel::IsCommand(args[0]) ? args[0] : "");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  vorrel::BeginConsoleSession();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vorrel::Narrow(argv[i]));
  int code = 2;
  try {
    if (StartTrace(args)) code = Dispatch(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "vorrel-cli: " << vorrel::kOutOfMemoryText << "\n";
  }
  std::cout.flush();
  vorrel::Trace("vorrel-cli ends: exit code " + std::to_string(code));
  vorrel::EndConsoleSession();
  return code;
}

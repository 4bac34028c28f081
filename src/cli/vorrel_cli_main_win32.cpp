// vorrel-cli: the headless side of Vorrel. Text inside is UTF-8; the
// console session writes it out (see console_win32.h).
#include <windows.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "cli/check_command.h"
#include "cli/console_win32.h"
#include "cli/diagnose_command.h"
#include "cli/findimage_command.h"
#include "cli/record_command.h"
#include "cli/run_command.h"
#include "cli/runner_texts.h"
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
  if (command == "find") return vorrel::RunFindCommand(rest, std::cout, std::cerr);
  if (command == "findimage") return vorrel::FindImageMain(rest, Usage);
  if (command == "diagnose") return vorrel::RunDiagnoseCommand(rest, std::cout, std::cerr);
  usageCommand.clear();
  return Usage(vorrel::UnknownCommandText(command));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  vorrel::BeginConsoleSession();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vorrel::Narrow(argv[i]));
  int code = 2;
  try {
    code = Dispatch(args);
  } catch (const std::bad_alloc&) {
    std::cerr << "vorrel-cli: " << vorrel::kOutOfMemoryText << "\n";
  }
  std::cout.flush();
  vorrel::EndConsoleSession();
  return code;
}

// vorrel-cli: the headless side of Vorrel. Output is UTF-8.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "cli/check_command.h"
#include "cli/findimage_command.h"
#include "cli/run_command.h"

namespace {

constexpr const char* kUsage =
    "usage: vorrel-cli check SCRIPT\n"
    "       vorrel-cli run SCRIPT [--keyword TEXT]... [--hwnd N]... [--loops N | --endless] [--no-key-state]\n"
    "       vorrel-cli find KEYWORD\n"
    "       vorrel-cli findimage --hwnd H --bmp PATH [--direction D] [--similarity S] [--deviation RRGGBB]\n";

int Usage(const std::string& problem) {
  std::cerr << "vorrel-cli: " << problem << "\n" << kUsage;
  return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(vorrel::Narrow(argv[i]));
  if (args.empty()) return Usage("no command given");

  const std::string& command = args[0];
  if (command == "check") {
    if (args.size() != 2) return Usage("check takes one script file");
    const int code = vorrel::RunCheckCommand(args[1], std::cout, std::cerr);
    std::cout.flush();
    return code;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "run") return vorrel::RunRunCommand(rest, std::cout, std::cerr);
  if (command == "find") return vorrel::RunFindCommand(rest, std::cout, std::cerr);
  if (command == "findimage") return vorrel::FindImageMain(rest, Usage);
  return Usage("unknown command \"" + command + "\"");
}

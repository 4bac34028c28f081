// vorrel.exe: the desktop program.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/app_win32.h"
#include "base/trace_win32.h"
#include "base/wide_win32.h"

namespace {

void Tell(const std::string& text) {
  MessageBoxW(nullptr, vorrel::Widen(text).c_str(), L"友情提示", MB_OK | MB_ICONEXCLAMATION);
}

// "--trace FILE" first on the command line writes the trace to FILE; a
// switch without a file, or a file that cannot be written, is said in a
// box, and the program starts all the same. Other words are ignored.
void StartTrace() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; words && i < count; ++i) args.push_back(vorrel::Narrow(words[i]));
  if (words) LocalFree(words);
  std::string path, error;
  if (!vorrel::TakeTraceSwitch(args, path)) {
    Tell("命令行参数 --trace 后面要写跟踪文件的名字，这次不写跟踪文件。");
  } else if (!path.empty() && !vorrel::StartTraceFile(path, error)) {
    Tell("无法写入跟踪文件“" + path + "”：" + error + "。这次不写跟踪文件。");
  }
  vorrel::TraceProgramStart("vorrel", "");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  StartTrace();
  // The program object is never destroyed: workers that still run when the
  // program ends use what it holds, so the process ends without unwinding.
  auto* app = new vorrel::App;
  const int code = app->Run(showCommand);
  vorrel::Trace("vorrel ends: exit code " + std::to_string(code));
  ExitProcess(static_cast<UINT>(code));
}

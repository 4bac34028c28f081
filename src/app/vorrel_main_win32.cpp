// vorrel.exe: the desktop program.
#include <windows.h>

#include "app/app_win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // The program object is never destroyed: workers that still run when the
  // program ends use what it holds, so the process ends without unwinding.
  auto* app = new vorrel::App;
  ExitProcess(static_cast<UINT>(app->Run(showCommand)));
}

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "base/trace_win32.h"
#include "engine/program_exit.h"

namespace vorrel {

void EndProcessNow(int exitCode) {
  Trace("the process ends now: exit code " + std::to_string(exitCode));
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // ExitProcess, not exit(): static objects are not destroyed, so a worker
  // parked at a pause point never sees its services go away.
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace vorrel

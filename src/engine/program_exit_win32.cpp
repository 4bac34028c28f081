#include <windows.h>

#include <cstdio>
#include <iostream>

#include "engine/program_exit.h"

namespace vorrel {

void EndProcessNow(int exitCode) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // ExitProcess, not exit(): static objects are not destroyed, so a worker
  // parked at a pause point never sees its services go away.
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace vorrel

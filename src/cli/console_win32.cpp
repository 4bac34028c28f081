#include "cli/console_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "engine/program_exit.h"

namespace vorrel {
namespace {

std::atomic<UINT> savedCodePage{0};
std::atomic<DWORD> runThread{0};
std::atomic<int> interrupts{0};

BOOL WINAPI OnConsoleControl(DWORD event) {
  const DWORD thread = runThread.load();
  if (thread == 0) EndConsoleProcess(kExitInterrupted);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    interrupts.fetch_add(1);
    PostThreadMessageW(thread, WM_NULL, 0, 0);
    return TRUE;
  }
  // The console is closing (or the session ends): the system ends the
  // process when this returns, so give the run the time to let go of held
  // keys as a second Ctrl+C would, and wait here.
  interrupts.fetch_add(2);
  PostThreadMessageW(thread, WM_NULL, 0, 0);
  Sleep(kExitPatienceMs + 1000);
  EndConsoleSession();
  return FALSE;
}

}  // namespace

void BeginConsoleSession() {
  const UINT current = GetConsoleOutputCP();  // 0 without a console
  if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) savedCodePage.store(current);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

void EndConsoleSession() {
  const UINT saved = savedCodePage.exchange(0);
  if (saved != 0) SetConsoleOutputCP(saved);
}

void EndConsoleProcess(int exitCode) {
  EndConsoleSession();
  EndProcessNow(exitCode);
}

void TakeOverInterrupts(uint32_t threadId) { runThread.store(threadId); }

int Interrupts() { return interrupts.load(); }

}  // namespace vorrel

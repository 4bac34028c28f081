// The runner's console: output as UTF-16 to a console window, as code page
// 936 bytes when redirected, and Ctrl+C. The Ctrl+C handler runs
// on a thread of its own; it only counts and wakes, and reads nothing but
// this file's process-lifetime values, so it can never meet a run's state
// half torn down.
#pragma once

#include <cstdint>

namespace vorrel {

constexpr int kExitInterrupted = 130;

// First thing in wmain: standard streams that are consoles get the
// program's UTF-8 text as UTF-16 characters (WriteConsoleW), whatever the
// console's code page; redirected ones (a file, a pipe) get it as code page
// 936 bytes, as cmd.exe writes on a Chinese Windows and as script files
// are kept. Then the Ctrl+C handler (which, while no run has taken it
// over, ends the process with 130).
void BeginConsoleSession();
// Writes out what the standard streams still hold.
void EndConsoleSession();
// Ends the session and the process at once, without destroying anything.
[[noreturn]] void EndConsoleProcess(int exitCode);

// From now on Ctrl+C and Ctrl+Break are counted for the run, and each wakes
// thread `threadId` with a WM_NULL; closing the console counts as two.
void TakeOverInterrupts(uint32_t threadId);
int Interrupts();

}  // namespace vorrel

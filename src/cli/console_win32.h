// The runner's console: UTF-8 output while it runs, with the console's own
// code page given back on every way out, and Ctrl+C. The Ctrl+C handler runs
// on a thread of its own; it only counts and wakes, and reads nothing but
// this file's process-lifetime values, so it can never meet a run's state
// half torn down.
#pragma once

#include <cstdint>

namespace vorrel {

constexpr int kExitInterrupted = 130;

// First thing in wmain: UTF-8 console output, binary standard streams, and
// the Ctrl+C handler (which, while no run has taken it over, gives the code
// page back and ends the process with 130).
void BeginConsoleSession();
// Gives the console its code page back; later calls do nothing.
void EndConsoleSession();
// Ends the session and the process at once, without destroying anything.
[[noreturn]] void EndConsoleProcess(int exitCode);

// From now on Ctrl+C and Ctrl+Break are counted for the run, and each wakes
// thread `threadId` with a WM_NULL; closing the console counts as two.
void TakeOverInterrupts(uint32_t threadId);
int Interrupts();

}  // namespace vorrel

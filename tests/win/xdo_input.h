// Real pointer and key input for tests: xdotool makes the events on the
// test's X display, and Wine's X11 driver turns them into input that passes
// low-level hooks and reaches windows as a user's would.
#pragma once

#include <windows.h>

#include <string>

#include "probe_process.h"

namespace vorrel::testing {

// Runs `xdotool ARGS` (UTF-8) and serves this thread's windows meanwhile; fails the
// test when xdotool cannot be run. With `dialog`, the messages pass
// through IsDialogMessage for it first, as in the program's message loop.
void Xdo(const std::string& args, HWND dialog = nullptr);

// "X Y" on the screen, for xdotool: a client point of a probe window, of any
// window (also of another process), and the middle of a window.
std::string ScreenPoint(const ProbeWindow& w, int x, int y);
std::string ScreenPointOf(HWND window, int x, int y);
std::string MiddleOf(HWND window);

}  // namespace vorrel::testing

// The trace on Windows (see base/trace.h): every line goes into the
// process's ring and to the debugger's output (OutputDebugStringW), and
// once StartTraceFile has opened a file, into that file as it comes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/trace.h"

namespace vorrel {

// Adds `text` to the trace, after the local time and the calling thread's
// id ("21:56:26.123 [1234] text"). The thread's last-error value stays as
// it was, so a caller may still read it afterwards.
void Trace(std::string_view text);

// Adds the line of a failed system call (FailedCallLine) with the system's
// own words for `error`. Use it through VORREL_TRACE_FAILED.
void TraceFailedCall(const char* file, int line, const char* call, DWORD error = GetLastError());

// A Win32 call failed and nobody else will say so: traces the file and
// line, the call's text and the error. Write it first in the branch that
// handles the failure, so that the last-error value is the call's:
//   if (!GetClientRect(hwnd, &rect)) VORREL_TRACE_FAILED("GetClientRect");
// A call that returns its error (an HRESULT, an LSTATUS) gives it second:
//   VORREL_TRACE_FAILED("CoCreateInstance(WICImagingFactory)", hr);
// The text names the call, never its arguments' values.
#define VORREL_TRACE_FAILED(...) ::vorrel::TraceFailedCall(__FILE__, __LINE__, __VA_ARGS__)

// Creates `path` anew (UTF-8) and from now on writes every line of the
// trace to it as the line is added, beginning with the lines kept so far.
// Each line is written at once, with nothing held back in the process, so
// the file keeps every line even when the process is killed or crashes.
// False, with `error` the system's reason, when the file cannot be
// created; the trace then goes on without a file.
bool StartTraceFile(const std::string& path, std::string& error);

// The first line of a program's trace: the program, its version, 32- or
// 64-bit, the local date and time, and `what` (the command it runs).
void TraceProgramStart(std::string_view program, std::string_view what);

}  // namespace vorrel

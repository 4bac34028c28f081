#include "xdo_input.h"

#include <gtest/gtest.h>

#include "base/wide_win32.h"
#include "message_pump.h"

namespace vorrel::testing {
namespace {

// The arguments are UTF-8 (text to type may be Chinese): Wine hands the
// command line on to the Linux side as UTF-8 again.
std::wstring Wide(const std::string& s) { return Widen(s); }

}  // namespace

// Wine never signals the end of a Linux process it started, so a shell runs
// xdotool and leaves a mark file when it is done. The mark lies in the
// Linux /tmp, which Wine sessions side by side share, and their process ids
// may coincide: the name also holds the performance counter's start value.
void Xdo(const std::string& args, HWND dialog) {
  static int calls = 0;
  static const long long start = [] {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
  }();
  const std::string name = "vorrel-xdo-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(start) +
                           "-" + std::to_string(++calls);
  const std::wstring mark = L"Z:\\tmp\\" + Wide(name);
  std::wstring cmd = L"Z:\\bin\\sh -c \"xdotool " + Wide(args) + L"; touch /tmp/" + Wide(name) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << "xdotool could not be started";
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  ASSERT_TRUE(
      PumpUntil([&] { return GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000, dialog))
      << "xdotool " << args;
  DeleteFileW(mark.c_str());
  PumpUntil([] { return false; }, 100, dialog);  // let Wine deliver what the X server passed on
}

std::string ScreenPoint(const ProbeWindow& w, int x, int y) {
  return std::to_string(w.clientOrigin.x + x) + " " + std::to_string(w.clientOrigin.y + y);
}

std::string ScreenPointOf(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return std::to_string(p.x) + " " + std::to_string(p.y);
}

std::string MiddleOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return ScreenPointOf(window, r.right / 2, r.bottom / 2);
}

}  // namespace vorrel::testing

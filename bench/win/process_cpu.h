// The processor time this process and the Wine server have used, and the
// machine's load, for the benchmarks that set them against wall time.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/file_io.h"
#include "base/wide_win32.h"

namespace vorrel::bench {

inline double Seconds(const FILETIME& ft) {
  ULARGE_INTEGER v;
  v.LowPart = ft.dwLowDateTime;
  v.HighPart = ft.dwHighDateTime;
  return static_cast<double>(v.QuadPart) / 1e7;
}

// User and kernel time of every thread of the process, in seconds.
inline double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  return Seconds(kernel) + Seconds(user);
}

// The same of one thread.
inline double ThreadCpuSeconds(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(thread, &created, &exited, &kernel, &user);
  return Seconds(kernel) + Seconds(user);
}

// The processor time (user + system, all its threads) of Linux process
// `pid`, read from the Unix host's /proc, which Wine shows as drive Z:; -1
// where it cannot be read. Under Wine the system's figures of another
// process are not its threads' (GetProcessTimes of a child reads far too
// little).
inline double LinuxProcessCpuSeconds(const std::string& pid) {
  std::string stat, error;
  if (!vorrel::ReadWholeFile("Z:\\proc\\" + pid + "\\stat", stat, error)) return -1;
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  // Fields after the name: state is field 3; utime and stime are 14 and 15.
  const char* p = stat.c_str() + close + 2;
  unsigned long long utime = 0, stime = 0;
  for (int field = 3; field <= 15 && *p; ++field) {
    if (field == 14) utime = std::strtoull(p, nullptr, 10);
    if (field == 15) stime = std::strtoull(p, nullptr, 10);
    p = std::strchr(p, ' ');
    if (!p) break;
    ++p;
  }
  return static_cast<double>(utime + stime) / 100.0;  // clock ticks, 100 a second
}

// The Wine server's processor time, as LinuxProcessCpuSeconds; -1 where
// there is none. Of the servers running (other Wine sessions may share the
// machine), the one started for this program's prefix.
inline double WineServerCpuSeconds() {
  wchar_t prefix[MAX_PATH] = {};
  GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
  const std::string mine = "WINEPREFIX=" + vorrel::Narrow(prefix);
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return -1;
  double total = -1;
  do {
    if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
    const std::string pid = vorrel::Narrow(found.cFileName);
    std::string stat, error;
    if (!vorrel::ReadWholeFile("Z:\\proc\\" + pid + "\\stat", stat, error)) continue;
    const std::size_t open = stat.find('(');
    // wineserver, or wineserver64
    if (open == std::string::npos || stat.compare(open + 1, 10, "wineserver") != 0) continue;
    std::string environment;
    if (!vorrel::ReadWholeFile("Z:\\proc\\" + pid + "\\environ", environment, error) ||
        environment.find(mine + '\0') == std::string::npos)
      continue;
    const double seconds = LinuxProcessCpuSeconds(pid);
    if (seconds >= 0) total = std::max(total, 0.0) + seconds;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return total;
}

// The host's load averages over 1, 5 and 15 minutes, as /proc gives them.
inline std::string LoadAverage() {
  std::string text, error;
  if (!vorrel::ReadWholeFile("Z:\\proc\\loadavg", text, error)) return "?";
  return text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
}

}  // namespace vorrel::bench

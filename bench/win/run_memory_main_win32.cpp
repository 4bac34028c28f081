// Peak memory of the runner with a big script, into 1 window and into
// several: what one more worker costs. Each figure is a `vorrel-cli run` of
// a 2 MiB script (click lines) into that many probe windows, measured once
// every window has received its first click (so every worker has its
// script), then ended. Run under Wine by `./x bench`; prints one line per
// run and the difference to the first.
//
//   run-memory.exe [WINDOWS...]   (default 1 8)
//
// The same runs with a one-line script give the baseline: what the windows
// cost without the script (threads, automation objects).
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "probe_process.h"

namespace {

using namespace vorrel;
using vorrel::testing::ProbeProcess;
using vorrel::testing::ProbeRecord;

constexpr size_t kScriptBytes = 2 * 1024 * 1024;
constexpr int kFirstClickTimeoutMs = 120000;

// Click lines, each with other coordinates, up to 2 MiB in code page 936.
std::string BigScript(int& lines) {
  std::string script;
  for (lines = 0; script.size() < kScriptBytes; ++lines) {
    script += Utf8ToCp936("鼠标左键单击," + std::to_string(10 + lines % 300) + "," + std::to_string(10 + lines % 200) +
                          "\r\n");
  }
  return script;
}

struct Peak {
  bool ok = false;
  double workingSetMb = 0;  // resident
  double privateMb = 0;     // committed private bytes
  double seconds = 0;       // from the start to the last window's first click
};

double Mb(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

Peak MeasureRun(const std::wstring& scriptPath, int windows) {
  Peak peak;
  ProbeProcess probe(L"Vorrel run memory " + std::to_wstring(windows), windows, 60000);
  if (!probe.Ready()) {
    std::printf("run-memory: the probe with %d windows did not start\n", windows);
    return peak;
  }
  std::vector<std::string> suffixes;  // of the names of each top-level window's children
  // Endless, so a short script is still running when it is measured.
  std::wstring cmd = L"\"" + vorrel::testing::ExeDir() + L"\\vorrel-cli.exe\" run \"" + scriptPath + L"\" --endless";
  for (int i = 1; i <= windows; ++i) {
    suffixes.push_back(windows == 1 ? "" : "#" + std::to_string(i));
    cmd += L" --hwnd " + std::to_wstring(reinterpret_cast<uintptr_t>(probe.Hwnd("top" + suffixes.back())));
  }
  // Output goes nowhere: the log of a run is not what is measured here.
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = nul;
  si.hStdError = nul;
  PROCESS_INFORMATION pi{};
  const DWORD started = GetTickCount();
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
    std::printf("run-memory: vorrel-cli.exe did not start (%lu)\n", GetLastError());
    CloseHandle(nul);
    return peak;
  }
  const auto everyWindowClicked = [&](const std::vector<ProbeRecord>& records) {
    // A click lands in the child under its point: any window of the top-level one counts.
    for (const std::string& suffix : suffixes) {
      bool clicked = false;
      for (const ProbeRecord& r : records) clicked = clicked || (r.msg == WM_LBUTTONDOWN && r.window.ends_with(suffix));
      if (!clicked) return false;
    }
    return true;
  };
  const bool clicked = everyWindowClicked(probe.WaitFor(everyWindowClicked, kFirstClickTimeoutMs));
  peak.seconds = (GetTickCount() - started) / 1000.0;
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (clicked && GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters)) {
    peak.ok = true;
    peak.workingSetMb = Mb(counters.PeakWorkingSetSize);
    peak.privateMb = Mb(counters.PeakPagefileUsage);
  } else if (!clicked) {
    std::printf("run-memory: not every window was clicked within %d s\n", kFirstClickTimeoutMs / 1000);
  }
  TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(nul);
  return peak;
}

// One script into each count of windows; false when a run failed.
bool MeasureScript(const char* what, const std::string& script, const std::vector<int>& counts) {
  const std::wstring scriptPath = vorrel::testing::TempFilePath(L"vorrel-run-memory");
  std::string error;
  if (!WriteWholeFile(Narrow(scriptPath), script, error)) {
    std::printf("run-memory: cannot write the script: %s\n", error.c_str());
    return false;
  }
  std::printf("%s\n", what);
  Peak first;
  bool failed = false;
  for (size_t i = 0; i < counts.size(); ++i) {
    const Peak p = MeasureRun(scriptPath, counts[i]);
    if (!p.ok) {
      failed = true;
      continue;
    }
    if (i == 0) first = p;
    std::printf("  %2d window(s): peak working set %7.1f MB, peak private %7.1f MB (first clicks after %.1f s)",
                counts[i], p.workingSetMb, p.privateMb, p.seconds);
    if (i > 0 && first.ok) {
      std::printf("; %+.1f MB, %+.1f MB against %d", p.workingSetMb - first.workingSetMb,
                  p.privateMb - first.privateMb, counts[0]);
    }
    std::printf("\n");
  }
  DeleteFileW(scriptPath.c_str());
  return !failed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(_wtoi(argv[i]));
  if (counts.empty()) counts = {1, 8};
  int lines = 0;
  const std::string big = BigScript(lines);
  char what[160];
  std::snprintf(what, sizeof what, "run-memory: vorrel-cli run of a %.2f MiB script (%d click lines)",
                static_cast<double>(big.size()) / (1024.0 * 1024.0), lines);
  bool ok = MeasureScript(what, big, counts);
  // The same runs with one line: what more windows cost without the script
  // (threads, automation objects), the baseline of the figures above.
  ok = MeasureScript("run-memory: the same with a one-line script (the cost of the windows alone)",
                     Utf8ToCp936("鼠标左键单击,10,10\r\n"), counts) && ok;
  return ok ? 0 : 1;
}

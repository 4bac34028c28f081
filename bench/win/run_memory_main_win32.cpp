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
//
//   run-memory.exe --scale [SECONDS] [WINDOWS]   (default 40 s, 88 windows)
//
// At scale: an endless find-image script (a template the windows show, one
// they do not, a click, a short delay) into WINDOWS probe windows of 1280 x
// 1024 client pixels, the runner's private bytes sampled from the start
// until SECONDS after every window got its first click: the peak, and the
// settled value (the mean of the last 10 s). Then the same with a plain
// click script into 1 window and into WINDOWS: what one worker costs
// without find-image. A 32-bit build measures the 32-bit runner beside it.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_picture.h"
#include "probe_process.h"
#include "soak_process.h"

namespace {

using namespace vorrel;
using vorrel::testing::ProbeProcess;
using vorrel::testing::ProbeRecord;
using vorrel::testing::ProbeWindow;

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
  std::wstring cmd = L"run \"" + scriptPath + L"\" --endless";
  for (int i = 1; i <= windows; ++i) {
    suffixes.push_back(windows == 1 ? "" : "#" + std::to_string(i));
    cmd += L" --hwnd " + std::to_wstring(reinterpret_cast<uintptr_t>(probe.Hwnd("top" + suffixes.back())));
  }
  // Output goes nowhere: the log of a run is not what is measured here.
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
  PROCESS_INFORMATION pi{};
  const DWORD started = GetTickCount();
  if (!vorrel::testing::StartCli(cmd, nul, nul, pi)) {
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


// --- At scale: many large windows, find-image ---------------------------------

constexpr int kScaleClientWidth = 1280;
constexpr int kScaleClientHeight = 1024;
constexpr int kScaleFirstClickTimeoutMs = 300000;  // 88 workers' first find-images on a busy machine
constexpr int kSampleMs = 500;
constexpr double kSettledSeconds = 10;  // the settled value: the mean of this last stretch

// The runner's memory now: its private bytes and working set, or under Wine
// (which reads private bytes as 0) the resident anonymous memory and the
// resident size of its Linux process, as the soak reads them.
class MemoryReader {
 public:
  MemoryReader(HANDLE process, const std::string& commandLineNeedle)
      : process_(process), needle_(commandLineNeedle) {}

  // false when nothing could be read.
  bool Read(double& privateMb, double& workingSetMb) {
    PROCESS_MEMORY_COUNTERS_EX m{};
    m.cb = sizeof m;
    privateMb = workingSetMb = 0;
    if (GetProcessMemoryInfo(process_, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m)) {
      privateMb = Mb(m.PrivateUsage);
      workingSetMb = Mb(m.WorkingSetSize);
    }
    if (privateMb > 0) return true;
    if (!linuxPid_) linuxPid_ = soak::LinuxPidOf({"vorrel-cli.exe", needle_});
    if (!linuxPid_) return false;
    privateMb = soak::LinuxStatusMb(linuxPid_, "RssAnon");
    workingSetMb = soak::LinuxStatusMb(linuxPid_, "VmRSS");
    return privateMb > 0;
  }
  const char* Source() const {
    return linuxPid_ ? "resident anonymous memory of the Linux process (Wine)" : "PrivateUsage";
  }

 private:
  HANDLE process_;
  std::string needle_;
  int linuxPid_ = 0;
};

struct Sample {
  double seconds;  // since every window got its first click (negative before)
  double privateMb;
  double workingSetMb;
};

struct ScaleResult {
  bool ok = false;
  double firstClicksSeconds = 0;  // from the runner's start
  double peakPrivateMb = 0;
  double peakSeconds = 0;  // when the private bytes peaked, as Sample::seconds
  double peakWorkingSetMb = 0;
  double settledPrivateMb = 0;
  double settledWorkingSetMb = 0;
  std::vector<Sample> samples;
  size_t foundLines = 0;  // find-images of the run that found their template, and that did not
  size_t notFoundLines = 0;
  double runSeconds = 0;  // from the runner's start to its end
};

// `script` run endless into `windows` windows of the scale size, sampled
// until `seconds` after every window got its first click.
ScaleResult MeasureAtScale(const std::string& script, int windows, double seconds) {
  ScaleResult result;
  const std::wstring scriptPath = vorrel::testing::TempFilePath(L"vorrel-run-memory-scale");
  std::string error;
  if (!WriteWholeFile(Narrow(scriptPath), script, error)) {
    std::printf("run-memory: cannot write the script: %s\n", error.c_str());
    return result;
  }
  ProbeProcess probe(L"Vorrel run memory scale " + std::to_wstring(windows), windows, 180000,
                     L"--client " + std::to_wstring(kScaleClientWidth) + L"x" + std::to_wstring(kScaleClientHeight));
  if (!probe.Ready()) {
    std::printf("run-memory: the probe with %d windows did not start\n", windows);
    DeleteFileW(scriptPath.c_str());
    return result;
  }
  const ProbeWindow& first = probe.Window(windows == 1 ? "top" : "top#1");
  if (first.clientSize.cx != kScaleClientWidth || first.clientSize.cy != kScaleClientHeight) {
    std::printf("run-memory: the probe's windows have %ld x %ld client pixels, not %d x %d\n", first.clientSize.cx,
                first.clientSize.cy, kScaleClientWidth, kScaleClientHeight);
  }
  std::vector<std::string> suffixes;
  std::wstring cmd = L"run \"" + scriptPath + L"\" --endless";
  for (int i = 1; i <= windows; ++i) {
    suffixes.push_back(windows == 1 ? "" : "#" + std::to_string(i));
    cmd += L" --hwnd " + std::to_wstring(reinterpret_cast<uintptr_t>(probe.Hwnd("top" + suffixes.back())));
  }
  // The run's log goes to a file: how many find-images found their
  // template tells that the windows were searched.
  const std::wstring outPath = vorrel::testing::TempFilePath(L"vorrel-run-memory-out");
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY, nullptr);
  PROCESS_INFORMATION pi{};
  const DWORD started = GetTickCount();
  if (!vorrel::testing::StartCli(cmd, out, out, pi)) {
    std::printf("run-memory: vorrel-cli.exe did not start (%lu)\n", GetLastError());
    CloseHandle(out);
    DeleteFileW(outPath.c_str());
    DeleteFileW(scriptPath.c_str());
    return result;
  }
  const std::wstring scriptName = scriptPath.substr(scriptPath.find_last_of(L"\\/") + 1);
  MemoryReader memory(pi.hProcess, Narrow(scriptName));
  // The windows not yet clicked; a click lands in the child under its
  // point, so any window of the top-level one counts.
  std::vector<std::string> waiting = suffixes;
  DWORD allClicked = 0;
  while (true) {
    const DWORD now = GetTickCount();
    if (!waiting.empty()) {
      const std::vector<ProbeRecord> records = probe.Records();
      std::erase_if(waiting, [&](const std::string& suffix) {
        return std::any_of(records.begin(), records.end(), [&](const ProbeRecord& r) {
          return r.msg == WM_LBUTTONDOWN && r.window.ends_with(suffix);
        });
      });
      if (waiting.empty()) {
        allClicked = now;
        result.firstClicksSeconds = (now - started) / 1000.0;
      } else if (now - started > static_cast<DWORD>(kScaleFirstClickTimeoutMs)) {
        std::printf("run-memory: %zu of %d windows got no click within %d s\n", waiting.size(), windows,
                    kScaleFirstClickTimeoutMs / 1000);
        break;
      }
    }
    Sample s{allClicked ? (now - allClicked) / 1000.0 : -static_cast<double>(now - started) / 1000.0, 0, 0};
    if (memory.Read(s.privateMb, s.workingSetMb)) {
      result.samples.push_back(s);
      if (s.privateMb > result.peakPrivateMb) result.peakSeconds = s.seconds;
      result.peakPrivateMb = std::max(result.peakPrivateMb, s.privateMb);
      result.peakWorkingSetMb = std::max(result.peakWorkingSetMb, s.workingSetMb);
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
      std::printf("run-memory: the runner ended by itself (exit code %lu)\n",
                  [&] { DWORD code = 0; GetExitCodeProcess(pi.hProcess, &code); return code; }());
      break;
    }
    if (allClicked && s.seconds >= seconds) {
      result.ok = true;
      break;
    }
    Sleep(kSampleMs);
  }
  int settled = 0;
  for (const Sample& s : result.samples) {
    if (s.seconds < seconds - kSettledSeconds) continue;
    result.settledPrivateMb += s.privateMb;
    result.settledWorkingSetMb += s.workingSetMb;
    ++settled;
  }
  if (settled > 0) {
    result.settledPrivateMb /= settled;
    result.settledWorkingSetMb /= settled;
  } else {
    result.ok = false;
  }
  if (result.samples.empty()) std::printf("run-memory: the runner's memory could not be read\n");
  else std::printf("  (memory: %s)\n", memory.Source());
  result.runSeconds = (GetTickCount() - started) / 1000.0;
  TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(out);
  std::string log, error2;
  if (ReadWholeFile(Narrow(outPath), log, error2)) {
    const auto count = [&](const char* text) {
      size_t n = 0;
      for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
      return n;
    };
    result.foundLines = count("【找图成功】");
    result.notFoundLines = count("【找图失败】");
    // A run that ended early says why at the end of its output.
    if (!result.ok && !log.empty())
      std::printf("  the runner's last words: %s\n",
                  Cp936ToUtf8(log.substr(log.size() - std::min<size_t>(log.size(), 600))).c_str());
  }
  DeleteFileW(outPath.c_str());
  DeleteFileW(scriptPath.c_str());
  return result;
}

void PrintScaleResult(const char* what, int windows, const ScaleResult& r) {
  std::printf(
      "  %-10s %2d window(s): private peak %7.1f MB (at %+.1f s), settled %7.1f MB; working set peak %7.1f "
      "MB, settled %7.1f MB (first clicks in every window after %.1f s)\n",
      what, windows, r.peakPrivateMb, r.peakSeconds, r.settledPrivateMb, r.peakWorkingSetMb, r.settledWorkingSetMb,
      r.firstClicksSeconds);
}

// The private bytes every 10 s from the first clicks on.
void PrintTimeline(const ScaleResult& r) {
  std::printf("    private bytes after the first clicks:");
  double next = 0;
  for (const Sample& s : r.samples) {
    if (s.seconds < next) continue;
    std::printf(" %.0f s %.1f MB,", s.seconds, s.privateMb);
    next += 10;
  }
  std::printf("\n");
}

bool WriteTemplate(const std::wstring& path, const vorrel::Image& image) {
  const std::vector<std::uint8_t> b = vorrel::WriteBitmap24(image);
  std::string error;
  return WriteWholeFile(Narrow(path), std::string(b.begin(), b.end()), error);
}

int MeasureScale(double seconds, int windows) {
  const std::wstring present = vorrel::testing::TempFilePath(L"vorrel-run-memory-present") + L".bmp";
  const std::wstring absent = vorrel::testing::TempFilePath(L"vorrel-run-memory-absent") + L".bmp";
  // Cut from the gradient of the probe's picture, so it occurs once; the
  // absent one a checker of two colours the picture never shows.
  vorrel::Image checker = vorrel::MakeImage(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = checker.At(x, y);
      const bool odd = (x / 4 + y / 4) % 2;
      p[0] = odd ? 255 : 0, p[1] = odd ? 0 : 255, p[2] = odd ? 255 : 0;
    }
  }
  if (!WriteTemplate(present, vorrel::testing::CutProbePicture(4, 4, 16, 16)) || !WriteTemplate(absent, checker)) {
    std::printf("run-memory: cannot write the templates\n");
    return 1;
  }
  // The click after the find-images marks a worker's first pass.
  const std::string findScript = Utf8ToCp936("找图," + Narrow(present) + ",左键单击,0,\r\n找图," + Narrow(absent) +
                                             ",左键单击,0,\r\n鼠标左键单击,5,5\r\n延时,100,毫秒\r\n");
  const std::string clickScript = Utf8ToCp936("鼠标左键单击,5,5\r\n延时,100,毫秒\r\n");
  std::printf("run-memory: %d-bit vorrel-cli run --endless into windows of %d x %d client pixels\n",
              static_cast<int>(sizeof(void*) * 8), kScaleClientWidth, kScaleClientHeight);
  bool ok = true;
  const ScaleResult find = MeasureAtScale(findScript, windows, seconds);
  ok = ok && find.ok;
  PrintScaleResult("find-image", windows, find);
  PrintTimeline(find);
  std::printf("    find-images: %zu found, %zu not found, %.0f a second\n", find.foundLines, find.notFoundLines,
              find.runSeconds > 0 ? (find.foundLines + find.notFoundLines) / find.runSeconds : 0.0);
  const double shortSeconds = std::min(seconds, 15.0);
  const ScaleResult one = MeasureAtScale(clickScript, 1, shortSeconds);
  ok = ok && one.ok;
  PrintScaleResult("click", 1, one);
  const ScaleResult many = MeasureAtScale(clickScript, windows, shortSeconds);
  ok = ok && many.ok;
  PrintScaleResult("click", windows, many);
  if (one.ok && many.ok && windows > 1) {
    std::printf("  one worker without find-image: %+.2f MB private, %+.2f MB working set (settled, %d against 1)\n",
                (many.settledPrivateMb - one.settledPrivateMb) / (windows - 1),
                (many.settledWorkingSetMb - one.settledWorkingSetMb) / (windows - 1), windows);
  }
  if (find.ok && many.ok) {
    std::printf("  find-image adds %+.2f MB private a worker (settled, against the click script)\n",
                (find.settledPrivateMb - many.settledPrivateMb) / windows);
    const double goalMb = sizeof(void*) == 4 ? 1024 : 256;
    std::printf("  goal with find-image: peak private under %.0f MB: %s (peak %.1f MB)\n", goalMb,
                find.peakPrivateMb < goalMb ? "met" : "MISSED", find.peakPrivateMb);
  }
  DeleteFileW(present.c_str());
  DeleteFileW(absent.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wstring(argv[1]) == L"--scale") {
    const double seconds = argc > 2 ? _wtof(argv[2]) : 40;
    const int windows = argc > 3 ? _wtoi(argv[3]) : 88;
    return MeasureScale(seconds > 0 ? seconds : 40, windows > 0 ? windows : 88);
  }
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

// How soon a waiting line reacts: probe windows each show a mark at random
// moments; a waiter per window waits for it as a script's waiting line
// does, and clicks it once found. From the mark showing (the probe's log)
// to the button-down arriving in it (the probe's record of it): the
// median, the 99th percentile and the slowest, and to the pointer's move
// there, which comes before the press; and the processor time the waiters
// take and the Wine server's, over the wall time.
//
//   reaction.exe [SECONDS [WINDOWS]]   (defaults 30, 88)
//
// The windows are 120 x 100 client pixels side by side (a probe process of
// their own, as a run's targets are other programs). A window's mark shows
// 1 to 3 s after its last one; the click hides it. Each way of waiting is
// measured in turn:
// - in this process (kWaits), a worker thread per window with an
//   automation object bound as a run binds it, in one call with a time-out
//   (find-image: the template the mark; find-colour: a pattern of the
//   mark's colours, probe::MarkColour) that captures and searches every
//   50-80 ms until the mark shows and then clicks where it found it, then
//   waits 300 ms; the processor time is the process's, less the main
//   thread's, which shows the marks;
// - by the runner (kLines): `vorrel-cli run --endless` into the windows of
//   a script of the waiting line and a 300 ms delay, as a user's script
//   waits, with the run's pauses around a find; the processor time is the
//   runner process's, all of it. Two more runs show what that is made of:
//   a script of only a long delay (the runner's workers waiting) and a
//   find-colour line for colours the windows never show (the looks alone,
//   never a click).
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/image/bitmap_file.h"
#include "automation/image/colour_pattern.h"
#include "automation/image/colour_search.h"
#include "automation/image/find_colour.h"
#include "automation/image/find_image.h"
#include "automation/image/graphics_port.h"
#include "base/cancel_token.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"
#include "probe_protocol.h"
#include "process_cpu.h"
#include "soak_process.h"

namespace {

using vorrel::testing::ProbeMarkShown;
using vorrel::testing::ProbeProcess;
using vorrel::testing::ProbeRecord;

constexpr int kClientWidth = 120;
constexpr int kClientHeight = 100;
constexpr int kAfterClickMs = 300;  // the worker's pause once it clicked, while the mark hides

double NowSeconds() { return static_cast<double>(vorrel::SystemClock().Microseconds()) / 1e6; }

// What a wait looks for: the mark as a template file, and as a colour
// pattern in the line's words and prepared.
struct Mark {
  std::string templatePath;
  std::string colourText;
  vorrel::PreparedColourPattern colours;
};

// One way of waiting for the mark in this process: until found and
// clicked (1) or the time is up (0).
struct Wait {
  const char* name;
  int (*until)(vorrel::AutomationObject& object, const Mark& mark, int timeoutMs, const vorrel::CancelToken& stop);
};

int FindImageWait(vorrel::AutomationObject& object, const Mark& mark, int timeoutMs, const vorrel::CancelToken& stop) {
  vorrel::FindImageCall call;
  call.right = 9999;
  call.bottom = 9999;
  call.paths = mark.templatePath;
  call.colour = "000000";
  call.timeoutMs = timeoutMs;
  call.click = 1;
  call.cancel = stop;
  return vorrel::FindImageReporting(object, vorrel::SystemGraphics(), call, [](const vorrel::FindImageProblem&) {});
}

// Clicks where it found the mark as a find-image call with a click does.
int FindColourWait(vorrel::AutomationObject& object, const Mark& mark, int timeoutMs, const vorrel::CancelToken& stop) {
  vorrel::FindColourCall call;
  call.area = {0, 0, 9999, 9999};
  call.pattern = &mark.colours;
  call.timeoutMs = timeoutMs;
  call.cancel = stop;
  if (vorrel::FindColourReporting(object, vorrel::SystemGraphics(), call, [](const vorrel::FindImageProblem&) {}) != 1)
    return 0;
  object.LeftClickAt(call.foundX, call.foundY);
  return 1;
}

constexpr Wait kWaits[] = {{"find-image call", FindImageWait}, {"find-colour call", FindColourWait}};

// One waiting line of a script the runner runs: its words for `mark`, and
// whether it clicks the marks.
struct Line {
  const char* name;
  std::string (*words)(const Mark& mark);
  bool clicks = true;
};

std::string FindImageLine(const Mark& mark) { return "找图," + mark.templatePath + ",左键单击,0,60000,,"; }
std::string FindColourLine(const Mark& mark) { return "找色,0,0,9999,9999," + mark.colourText + ",左键单击,60000,,"; }
std::string DelayOnly(const Mark&) { return "延时,60000,毫秒"; }
// Colours no window of the probe shows.
std::string AbsentColourLine(const Mark&) { return "找色,0,0,9999,9999,123456|1:0:654321,左键单击,60000,,"; }

constexpr Line kLines[] = {{"find-image line, run", FindImageLine},
                           {"find-colour line, run", FindColourLine},
                           {"a long delay only, run", DelayOnly, false},
                           {"find-colour line of absent colours, run", AbsentColourLine, false}};

struct Worker {
  HWND window = nullptr;
  const Wait* wait = nullptr;
  const Mark* mark = nullptr;
  double end = 0;  // NowSeconds() at which to stop waiting
  vorrel::CancelToken stop;
  std::atomic<int> found{0};
  HANDLE thread = nullptr;
};

DWORD WINAPI WorkerThread(void* arg) {
  auto* worker = static_cast<Worker*>(arg);
  vorrel::AutomationObject object(vorrel::SystemWindowSystem(), vorrel::SystemClock(), vorrel::SystemPluginLibrary());
  object.silent = 1;
  if (object.BindWindow(reinterpret_cast<std::intptr_t>(worker->window), 3, 2, 1) != 1) return 1;
  for (double left = worker->end - NowSeconds(); left > 0.05; left = worker->end - NowSeconds()) {
    if (worker->wait->until(object, *worker->mark, static_cast<int>(left * 1000), worker->stop) == 1) {
      ++worker->found;
      Sleep(kAfterClickMs);
    }
  }
  object.UnbindWindow();
  return 0;
}

// Nearest rank of sorted `v`; 0 when empty.
double Percentile(const std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  const std::size_t rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
  return v[std::min(v.size(), std::max<std::size_t>(rank, 1)) - 1];
}

struct Reaction {
  std::vector<double> ms;  // sorted
  int missed = 0;          // marks shown that no such message reached before the next
};

// Each mark shown, matched with the first `message` in that mark after it
// and before it showed again.
Reaction Match(const std::vector<ProbeMarkShown>& shown, const std::vector<ProbeRecord>& records, UINT message) {
  std::map<std::string, std::vector<long long>> downs;
  for (const ProbeRecord& r : records)
    if (r.msg == message) downs[r.window].push_back(r.microseconds);
  std::map<std::string, std::vector<long long>> shows;
  for (const ProbeMarkShown& s : shown) shows[s.window].push_back(s.microseconds);
  Reaction reaction;
  for (const auto& [window, times] : shows) {
    const std::vector<long long>& clicks = downs[window];
    for (std::size_t i = 0; i < times.size(); ++i) {
      const long long next = i + 1 < times.size() ? times[i + 1] : LLONG_MAX;
      const auto click = std::lower_bound(clicks.begin(), clicks.end(), times[i]);
      if (click == clicks.end() || *click >= next) {
        ++reaction.missed;
        continue;
      }
      reaction.ms.push_back(static_cast<double>(*click - times[i]) / 1000.0);
    }
  }
  std::sort(reaction.ms.begin(), reaction.ms.end());
  return reaction;
}

std::string WriteMarkTemplate() {
  vorrel::Image mark = vorrel::MakeImage(probe::kMarkSize, probe::kMarkSize);
  for (int y = 0; y < mark.height; ++y)
    for (int x = 0; x < mark.width; ++x) {
      const COLORREF c = probe::MarkColour(x, y);
      std::uint8_t* p = mark.At(x, y);
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  const std::string path = vorrel::Narrow(vorrel::testing::TempFilePath(L"vorrel-reaction-mark")) + ".bmp";
  const std::vector<std::uint8_t> bytes = vorrel::WriteBitmap24(mark);
  std::string error;
  vorrel::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  return path;
}

std::string Hex(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Five points of the mark's squares, as a find-colour line writes them:
// found at the mark's top-left pixel, and nowhere the mark does not show.
std::string MarkColourText() {
  std::string text = Hex(probe::MarkColour(0, 0));
  for (const auto& [dx, dy] : {std::pair{4, 0}, {0, 4}, {4, 4}, {8, 0}})
    text += "|" + std::to_string(dx) + ":" + std::to_string(dy) + ":" + Hex(probe::MarkColour(dx, dy));
  return text;
}

// What waits for the marks, started and stopped around the measurement.
class Waiters {
 public:
  virtual ~Waiters() = default;
  virtual const char* Name() const = 0;
  // Processor time the waiting takes so far, in seconds.
  virtual double CpuSeconds() const = 0;
  // Ends the waiting; how many marks the waiters say they clicked, -1 where
  // they do not say.
  virtual int Stop() = 0;
};

// A worker thread per window in this process, waiting as `wait` does.
class WorkerWaiters final : public Waiters {
 public:
  WorkerWaiters(const Wait& wait, const Mark& mark, ProbeProcess& probe, int windows, double seconds)
      : wait_(wait), main_(OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId())) {
    const double end = NowSeconds() + seconds + 1;
    for (int i = 1; i <= windows; ++i) {
      auto worker = std::make_unique<Worker>();
      worker->window = probe.Hwnd("top#" + std::to_string(i));
      worker->wait = &wait;
      worker->mark = &mark;
      worker->end = end;
      worker->stop = stop_.Token();
      workers_.push_back(std::move(worker));
    }
    for (auto& w : workers_) w->thread = CreateThread(nullptr, 0, WorkerThread, w.get(), 0, nullptr);
  }
  ~WorkerWaiters() override {
    if (!stopped_) Stop();
    CloseHandle(main_);
  }
  const char* Name() const override { return wait_.name; }
  double CpuSeconds() const override {
    return vorrel::bench::ProcessCpuSeconds() - vorrel::bench::ThreadCpuSeconds(main_);
  }
  int Stop() override {
    stopped_ = true;
    stop_.Raise();
    int found = 0;
    for (auto& w : workers_) {
      WaitForSingleObject(w->thread, INFINITE);
      CloseHandle(w->thread);
      found += w->found;
    }
    workers_.clear();
    return found;
  }

 private:
  const Wait& wait_;
  HANDLE main_;
  vorrel::CancelSource stop_;
  std::vector<std::unique_ptr<Worker>> workers_;
  bool stopped_ = false;
};

// The runner, `vorrel-cli run --endless`, of the waiting line and a 300 ms
// delay into every window; its log goes nowhere.
class RunnerWaiters final : public Waiters {
 public:
  RunnerWaiters(const Line& line, const Mark& mark, ProbeProcess& probe, int windows) : line_(line) {
    scriptPath_ = vorrel::testing::TempFilePath(L"vorrel-reaction-script");
    std::string error;
    if (!vorrel::WriteWholeFile(vorrel::Narrow(scriptPath_),
                                vorrel::Utf8ToCp936(line.words(mark) + "\r\n延时," + std::to_string(kAfterClickMs) +
                                                    ",毫秒\r\n"),
                                error)) {
      std::printf("reaction: cannot write the script: %s\n", error.c_str());
      return;
    }
    std::wstring arguments = L"run \"" + scriptPath_ + L"\" --endless";
    for (int i = 1; i <= windows; ++i)
      arguments += L" --hwnd " +
                   std::to_wstring(reinterpret_cast<std::uintptr_t>(probe.Hwnd("top#" + std::to_string(i))));
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    const HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
    if (!vorrel::testing::StartCli(arguments, nowhere, nowhere, pi_))
      std::printf("reaction: vorrel-cli.exe did not start (%lu)\n", GetLastError());
    if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
  }
  ~RunnerWaiters() override {
    Stop();
    DeleteFileW(scriptPath_.c_str());
  }
  bool Started() const { return pi_.hProcess != nullptr; }
  // Still running (it ends only when stopped).
  bool Running() const { return Started() && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  const char* Name() const override { return line_.name; }
  // Under Wine from the runner's Linux process (process_cpu.h), else as
  // the system counts it.
  double CpuSeconds() const override {
    if (!Started()) return 0;
    if (linuxPid_.empty()) {
      const std::wstring scriptName = scriptPath_.substr(scriptPath_.find_last_of(L"\\/") + 1);
      const int pid = soak::LinuxPidOf({"vorrel-cli.exe", vorrel::Narrow(scriptName)});
      if (pid > 0) linuxPid_ = std::to_string(pid);
    }
    if (!linuxPid_.empty()) {
      const double seconds = vorrel::bench::LinuxProcessCpuSeconds(linuxPid_);
      if (seconds >= 0) return seconds;
    }
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(pi_.hProcess, &created, &exited, &kernel, &user)) return 0;
    return vorrel::bench::Seconds(kernel) + vorrel::bench::Seconds(user);
  }
  int Stop() override {
    if (!Started()) return -1;
    TerminateProcess(pi_.hProcess, 1);
    WaitForSingleObject(pi_.hProcess, 10000);
    CloseHandle(pi_.hProcess);
    CloseHandle(pi_.hThread);
    pi_ = {};
    return -1;
  }

 private:
  const Line& line_;
  std::wstring scriptPath_;
  PROCESS_INFORMATION pi_{};
  mutable std::string linuxPid_;
};

// Shows each window's mark 1 to 3 s after its last (the first after 1 to 3
// s) for `seconds` while `waiters` wait, and prints what came of it; false
// when it went wrong: waiters that click (`clicks`) clicked no mark, or
// waiters that never click clicked one.
bool Measure(Waiters& waiters, ProbeProcess& probe, int windows, double seconds, bool clicks = true) {
  const std::size_t shownBefore = probe.MarksShown().size();
  const std::size_t recordsBefore = probe.Records().size();
  const double start = NowSeconds();
  const double cpu0 = waiters.CpuSeconds();
  const double server0 = vorrel::bench::WineServerCpuSeconds();
  std::mt19937 random(2024);
  std::uniform_real_distribution<double> gap(1.0, 3.0);
  std::vector<double> next(windows);
  for (double& n : next) n = start + gap(random);
  for (double now = NowSeconds(); now < start + seconds; now = NowSeconds()) {
    for (int i = 0; i < windows; ++i) {
      if (next[i] > now) continue;
      probe.ShowMark("top#" + std::to_string(i + 1));
      next[i] = now + gap(random);
    }
    Sleep(2);
  }
  const double wall = NowSeconds() - start;
  const double cpu = waiters.CpuSeconds() - cpu0;
  const double server1 = vorrel::bench::WineServerCpuSeconds();
  Sleep(500);  // the last clicks into the probe's log
  const int found = waiters.Stop();
  std::vector<ProbeMarkShown> shown = probe.MarksShown();
  shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(shownBefore));
  std::vector<ProbeRecord> records = probe.Records();
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(recordsBefore));
  const Reaction reaction = Match(shown, records, WM_LBUTTONDOWN);
  // The pointer's move to the found point: the mark seen, before the
  // click's pause between the move and the press.
  const Reaction seen = Match(shown, records, WM_MOUSEMOVE);
  std::printf("| %s | %zu | %d | %.0f | %.0f | %.0f | %.0f / %.0f | %.1f %% | %s |\n", waiters.Name(), shown.size(),
              reaction.missed, Percentile(reaction.ms, 50), Percentile(reaction.ms, 99),
              reaction.ms.empty() ? 0 : reaction.ms.back(), Percentile(seen.ms, 50), Percentile(seen.ms, 99),
              100 * cpu / wall,
              server0 < 0 || server1 < 0
                  ? "?"
                  : (std::to_string(static_cast<int>(100 * (server1 - server0) / wall + 0.5)) + " %").c_str());
  std::printf(
      "  %s: p50 %.1f ms (goal <= 60), p99 %.1f ms (goal <= 150), %.1f %% of one core (goal < 25 %%); "
      "%s%zu clicks matched\n",
      waiters.Name(), Percentile(reaction.ms, 50), Percentile(reaction.ms, 99), 100 * cpu / wall,
      found < 0 ? "" : (std::to_string(found) + " found, ").c_str(), reaction.ms.size());
  std::fflush(stdout);
  return clicks ? !reaction.ms.empty() : reaction.ms.empty();
}

constexpr int kRunnerSettleMs = 5000;  // the runner's workers bound and looking before the first mark

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const double seconds = argc > 1 ? _wtof(argv[1]) : 30;
  const int windows = argc > 2 ? std::max(1, _wtoi(argv[2])) : 88;
  ProbeProcess probe(L"Vorrel reaction", windows, 180000,
                     L"--client " + std::to_wstring(kClientWidth) + L"x" + std::to_wstring(kClientHeight) +
                         L" --grid --mark");
  if (!probe.Ready()) {
    std::printf("reaction: the probe with %d windows did not start\n", windows);
    return 1;
  }
  Mark mark;
  mark.templatePath = WriteMarkTemplate();
  mark.colourText = MarkColourText();
  std::string why;
  const std::optional<vorrel::ColourPattern> pattern = vorrel::ParseColourPattern(mark.colourText, why);
  if (!pattern) {
    std::printf("reaction: the mark's colour pattern %s does not read: %s\n", mark.colourText.c_str(), why.c_str());
    return 1;
  }
  mark.colours = vorrel::PrepareColourPattern(*pattern);
  std::printf(
      "reaction, %s: %d windows of %dx%d client pixels (another process), a waiter each for its "
      "mark (shown 1-3 s after the last), %.0f s a wait; load average %s\n",
      sizeof(void*) == 8 ? "win64" : "win32", windows, kClientWidth, kClientHeight, seconds,
      vorrel::bench::LoadAverage().c_str());
  std::printf(
      "| wait | marks shown | not clicked | to the click: p50 ms | p99 ms | max ms | to the pointer's move: "
      "p50 / p99 ms | waiters' CPU / wall | Wine server CPU / wall |\n"
      "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  bool ok = true;
  for (const Wait& wait : kWaits) {
    WorkerWaiters waiters(wait, mark, probe, windows, seconds);
    ok = Measure(waiters, probe, windows, seconds) && ok;
  }
  for (const Line& line : kLines) {
    RunnerWaiters waiters(line, mark, probe, windows);
    Sleep(kRunnerSettleMs);
    if (!waiters.Running()) {
      std::printf("reaction: the runner of the %s ended before the marks showed\n", line.name);
      ok = false;
      continue;
    }
    ok = Measure(waiters, probe, windows, seconds, line.clicks) && ok;
  }
  DeleteFileW(vorrel::Widen(mark.templatePath).c_str());
  return ok ? 0 : 1;
}

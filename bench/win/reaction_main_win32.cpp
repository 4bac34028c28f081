// How soon a waiting line reacts: probe windows each show a mark at random
// moments; a worker per window waits for it as a script's waiting line
// does, and clicks it once found. From the mark showing (the probe's log)
// to the button-down arriving in it (the probe's record of it): the
// median, the 99th percentile and the slowest, and to the pointer's move
// there, which comes 30-38 ms before the press; and the processor time the
// waiting workers take (the process's, less the main thread's, which shows
// the marks) and the Wine server's, over the wall time.
//
//   reaction.exe [SECONDS [WINDOWS]]   (defaults 30, 88)
//
// The windows are 120 x 100 client pixels side by side (a probe process of
// their own, as a run's targets are other programs). Each worker is an
// automation object bound as a run binds it, in a find-image call with a
// time-out (the template the mark, a click where found): it captures and
// searches every 50-80 ms until the mark shows. A window's mark shows 1 to
// 3 s after its last one; the click hides it, and the worker waits again
// 300 ms later.
//
// What waits for the mark is one entry of kWaits: a find-colour wait is one
// more entry there, a pattern of the mark's colours (probe::MarkColour) with
// the same click.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/image/bitmap_file.h"
#include "automation/image/find_image.h"
#include "automation/image/graphics_port.h"
#include "base/cancel_token.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "probe_process.h"
#include "probe_protocol.h"
#include "process_cpu.h"

namespace {

using vorrel::testing::ProbeMarkShown;
using vorrel::testing::ProbeProcess;
using vorrel::testing::ProbeRecord;

constexpr int kClientWidth = 120;
constexpr int kClientHeight = 100;
constexpr int kAfterClickMs = 300;  // the worker's pause once it clicked, while the mark hides

double NowSeconds() { return static_cast<double>(vorrel::SystemClock().Microseconds()) / 1e6; }

// One way of waiting for the mark: until found and clicked (1) or the time
// is up (0).
struct Wait {
  const char* name;
  int (*until)(vorrel::AutomationObject& object, const std::string& templatePath, int timeoutMs,
               const vorrel::CancelToken& stop);
};

int FindImageWait(vorrel::AutomationObject& object, const std::string& templatePath, int timeoutMs,
                  const vorrel::CancelToken& stop) {
  vorrel::FindImageCall call;
  call.right = 9999;
  call.bottom = 9999;
  call.paths = templatePath;
  call.colour = "000000";
  call.timeoutMs = timeoutMs;
  call.click = 1;
  call.cancel = stop;
  return vorrel::FindImageReporting(object, vorrel::SystemGraphics(), call, [](const vorrel::FindImageProblem&) {});
}

constexpr Wait kWaits[] = {{"find-image", FindImageWait}};

struct Worker {
  HWND window = nullptr;
  const Wait* wait = nullptr;
  std::string templatePath;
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
    if (worker->wait->until(object, worker->templatePath, static_cast<int>(left * 1000), worker->stop) == 1) {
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

// One wait into every window for `seconds`; false when it went wrong.
bool Measure(const Wait& wait, ProbeProcess& probe, int windows, double seconds, const std::string& templatePath) {
  const std::size_t shownBefore = probe.MarksShown().size();
  vorrel::CancelSource stop;
  std::vector<std::unique_ptr<Worker>> workers;
  const double start = NowSeconds();
  for (int i = 1; i <= windows; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->window = probe.Hwnd("top#" + std::to_string(i));
    worker->wait = &wait;
    worker->templatePath = templatePath;
    worker->end = start + seconds + 1;
    worker->stop = stop.Token();
    workers.push_back(std::move(worker));
  }
  const HANDLE main = OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId());
  const double cpu0 = vorrel::bench::ProcessCpuSeconds(), main0 = vorrel::bench::ThreadCpuSeconds(main);
  const double server0 = vorrel::bench::WineServerCpuSeconds();
  for (auto& w : workers) w->thread = CreateThread(nullptr, 0, WorkerThread, w.get(), 0, nullptr);
  // Each window's mark 1 to 3 s after its last (the first after 1 to 3 s).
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
  const double cpu = vorrel::bench::ProcessCpuSeconds() - cpu0 - (vorrel::bench::ThreadCpuSeconds(main) - main0);
  const double server1 = vorrel::bench::WineServerCpuSeconds();
  stop.Raise();
  int found = 0;
  for (auto& w : workers) {
    WaitForSingleObject(w->thread, INFINITE);
    CloseHandle(w->thread);
    found += w->found;
  }
  CloseHandle(main);
  Sleep(200);  // the last clicks into the probe's log
  std::vector<ProbeMarkShown> shown = probe.MarksShown();
  shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(shownBefore));
  const std::vector<ProbeRecord> records = probe.Records();
  const Reaction reaction = Match(shown, records, WM_LBUTTONDOWN);
  // The pointer's move to the found point: the mark seen, before the
  // click's pause between the move and the press.
  const Reaction seen = Match(shown, records, WM_MOUSEMOVE);
  std::printf("| %s | %zu | %d | %.0f | %.0f | %.0f | %.0f / %.0f | %.1f %% | %s |\n", wait.name, shown.size(),
              reaction.missed, Percentile(reaction.ms, 50), Percentile(reaction.ms, 99),
              reaction.ms.empty() ? 0 : reaction.ms.back(), Percentile(seen.ms, 50), Percentile(seen.ms, 99),
              100 * cpu / wall,
              server0 < 0 || server1 < 0 ? "?"
                                         : (std::to_string(static_cast<int>(100 * (server1 - server0) / wall + 0.5)) +
                                            " %").c_str());
  std::printf("  %s: p50 %.1f ms (goal <= 60), p99 %.1f ms (goal <= 150), %.1f %% of one core (goal < 25 %%); "
              "%d found, %zu clicks matched\n",
              wait.name, Percentile(reaction.ms, 50), Percentile(reaction.ms, 99), 100 * cpu / wall, found,
              reaction.ms.size());
  return !reaction.ms.empty();
}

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
  const std::string templatePath = WriteMarkTemplate();
  std::printf("reaction, %s: %d windows of %dx%d client pixels (another process), a worker each waiting for its "
              "mark (shown 1-3 s after the last), %.0f s; load average %s\n",
              sizeof(void*) == 8 ? "win64" : "win32", windows, kClientWidth, kClientHeight, seconds,
              vorrel::bench::LoadAverage().c_str());
  std::printf("| wait | marks shown | not clicked | to the click: p50 ms | p99 ms | max ms | to the pointer's move: "
              "p50 / p99 ms | workers' CPU / wall | Wine server CPU / wall |\n"
              "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  bool ok = true;
  for (const Wait& wait : kWaits) ok = Measure(wait, probe, windows, seconds, templatePath) && ok;
  DeleteFileW(vorrel::Widen(templatePath).c_str());
  return ok ? 0 : 1;
}

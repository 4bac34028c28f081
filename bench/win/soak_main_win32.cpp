// The soak: the program (or the runner) drives an endless script with every
// kind of line into many windows for MINUTES, while this driver samples its
// memory, handles, objects, threads, log rows and the UI's answer time
// every 10 s, and stages what users meet: a window that hangs for 20 s and
// recovers, one that closes, a new one listed by a second search and
// started (the second start also meets the closed window's row, which it
// does not start: the log says so, and no box), a pause and a resume by
// hotkey, the exit hotkey. At the end it prints the samples and the growth
// per hour against its goals, and checks the targets' logs: every pass
// whole and in order, given what the window showed in it (the late picture
// the waiting find-image clicks or gives up on, the colour mark the
// find-colour line clicks), nothing held down, nothing while paused; the
// UI's answers against their goal, and that the program showed no box.
//
//   soak.exe MINUTES --dir DIR --exe VORREL_EXE [--windows N]
//   soak.exe MINUTES --dir DIR --runner [--windows N]
//
// DIR is an empty folder for the soak's files. With the program, N windows
// take part (default 88): N - 1 listed at the start and one opened and
// started midway. With --runner, N windows are listed at the start; the
// runner is started by tools/soak when DIR\runner-go appears and sent
// Ctrl+C when DIR\runner-stop appears (a Windows program cannot send
// Ctrl+C to another under Wine); the runner has no hotkeys and no second
// search. Exit 0 when every check passed.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "automation/clock.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "probe_picture.h"
#include "soak_logs.h"
#include "soak_passes.h"
#include "soak_process.h"
#include "soak_protocol.h"
#include "soak_report.h"
#include "soak_script.h"
#include "ui/main_window/main_window_layout.h"

namespace {

using namespace soak;

constexpr wchar_t kTitle[] = L"Vorrel soak";
constexpr int kSampleSeconds = 10;
constexpr int kHangMs = 20000;
constexpr int kPauseMs = 10000;
constexpr double kNullP99GoalMs = 50;

struct Options {
  double minutes = 10;
  int windows = 88;
  bool runner = false;
  std::wstring dir;
  std::wstring exe;
};

long long NowUs() { return vorrel::SystemClock().Microseconds(); }
double NowS() { return static_cast<double>(NowUs()) / 1e6; }

// Serves this thread's messages (the driver's own window) for `ms`.
void Pump(double ms) {
  const double end = NowS() + ms / 1000;
  while (NowS() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    const double left = (end - NowS()) * 1000;
    if (left > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min(left, 50.0)) + 1, QS_ALLINPUT);
  }
}

template <class F>
bool PumpUntil(F&& done, double ms) {
  const double end = NowS() + ms / 1000;
  while (!done()) {
    if (NowS() > end) return false;
    Pump(50);
  }
  return true;
}

std::string ReadText(const std::wstring& path) {
  std::string bytes, error;
  vorrel::ReadWholeFile(vorrel::Narrow(path), bytes, error);
  return bytes;
}

bool WriteText(const std::wstring& path, const std::string& bytes) {
  std::string error;
  return vorrel::WriteWholeFile(vorrel::Narrow(path), bytes, error);
}

// --- The targets ------------------------------------------------------------

class Targets {
 public:
  Targets(const std::wstring& dir) : dir_(dir) {}
  ~Targets() {
    for (const PROCESS_INFORMATION& pi : processes_) {
      TerminateProcess(pi.hProcess, 0);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
  }
  // Opens windows first .. first + count - 1 in a new target process.
  bool Open(int first, int count, const std::wstring& title = kTitle) {
    std::wstring cmd = L"\"" + ExeDir() + L"\\soak-target.exe\" --title \"" + title + L"\" --dir \"" + dir_ +
                       L"\" --first " + std::to_wstring(first) + L" --windows " + std::to_wstring(count);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    processes_.push_back(pi);
    return PumpUntil(
        [&] {
          for (int n = first; n < first + count; ++n) {
            if (!Read(n).ready) return false;
          }
          return true;
        },
        120000);
  }
  WindowRecord Read(int number) const {
    return ReadWindowLog(number, ReadText(dir_ + L"\\target-" + std::to_wstring(number) + L".log"));
  }
  static std::wstring ExeDir() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir = path;
    return dir.substr(0, dir.find_last_of(L"\\/"));
  }

 private:
  std::wstring dir_;
  std::vector<PROCESS_INFORMATION> processes_;
};

// --- The script and its templates ------------------------------------------

std::string ScriptText(const std::wstring& dir) {
  const std::pair<std::string, std::string> paths[] = {{"{present}", vorrel::Narrow(dir + L"\\present.bmp")},
                                                       {"{absent}", vorrel::Narrow(dir + L"\\absent.bmp")},
                                                       {"{late}", vorrel::Narrow(dir + L"\\late.bmp")}};
  std::string text;
  for (const ScriptPart& part : Script()) {
    for (std::string line : part.lines) {
      for (const auto& [name, path] : paths) {
        const size_t at = line.find(name);
        if (at != std::string::npos) line.replace(at, name.size(), path);
      }
      text += line + "\r\n";
    }
  }
  return text;
}

bool WriteTemplates(const std::wstring& dir) {
  // Cut from the gradient of the targets' picture, so it occurs once.
  const vorrel::Image present = vorrel::testing::CutProbePicture(4, 4, 16, 16);
  // A checker of two colours the picture never shows.
  vorrel::Image absent = vorrel::MakeImage(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint8_t* p = absent.At(x, y);
      const bool odd = (x / 4 + y / 4) % 2;
      p[0] = odd ? 255 : 0, p[1] = odd ? 0 : 255, p[2] = odd ? 255 : 0;
    }
  }
  // The late picture, whole.
  vorrel::Image late =
      vorrel::MakeImage(kLatePicture.right - kLatePicture.left, kLatePicture.bottom - kLatePicture.top);
  for (int y = 0; y < late.height; ++y) {
    for (int x = 0; x < late.width; ++x) {
      const COLORREF c = LatePictureColour(x, y);
      std::uint8_t* p = late.At(x, y);
      p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c);
    }
  }
  auto bytes = [](const vorrel::Image& image) {
    const std::vector<std::uint8_t> b = vorrel::WriteBitmap24(image);
    return std::string(b.begin(), b.end());
  };
  return WriteText(dir + L"\\present.bmp", bytes(present)) && WriteText(dir + L"\\absent.bmp", bytes(absent)) &&
         WriteText(dir + L"\\late.bmp", bytes(late));
}

// --- Sampling ---------------------------------------------------------------

// The UI's answers to WM_NULL, sent every 100 ms from a thread of its own,
// each followed by one to a reference: an idle window of the target
// program that no worker drives, whose answers show what the machine and
// Wine's cross-process messages alone cost.
class NullProber {
 public:
  NullProber(HWND window, HWND reference) : window_(window), reference_(reference) {
    if (window_) thread_ = std::thread([this] { Run(); });
  }
  ~NullProber() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The program's answers since the last call.
  std::vector<double> TakeRecent() {
    std::lock_guard lock(mutex_);
    std::vector<double> recent(answers_.begin() + static_cast<long>(taken_), answers_.end());
    taken_ = answers_.size();
    return recent;
  }
  std::vector<double> All() {
    std::lock_guard lock(mutex_);
    return answers_;
  }
  std::vector<double> Reference() {
    std::lock_guard lock(mutex_);
    return reference_answers_;
  }

 private:
  static double AnswerMs(HWND window) {
    const double start = NowS();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) && !IsWindow(window)) return -1;
    return (NowS() - start) * 1000;
  }
  void Run() {
    while (!stop_) {
      const double ms = AnswerMs(window_);
      const double reference = reference_ ? AnswerMs(reference_) : -1;
      {
        std::lock_guard lock(mutex_);
        if (ms >= 0) answers_.push_back(ms);
        if (reference >= 0) reference_answers_.push_back(reference);
      }
      Sleep(100);
    }
  }
  HWND window_;
  HWND reference_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<double> answers_;
  std::vector<double> reference_answers_;
  size_t taken_ = 0;
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// --- Driving the program ----------------------------------------------------

class Program {
 public:
  HANDLE process = nullptr;
  DWORD pid = 0;
  HWND main = nullptr;

  bool Start(const Options& o) {
    // A copy in the soak's folder: its settings file there starts fresh,
    // with the default hotkeys.
    const std::wstring exe = o.dir + L"\\vorrel.exe";
    if (!CopyFileW(o.exe.c_str(), exe.c_str(), FALSE)) {
      std::printf("soak: cannot copy %s (error %lu)\n", vorrel::Narrow(o.exe).c_str(), GetLastError());
      return false;
    }
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, o.dir.c_str(), &si, &pi)) {
      std::printf("soak: cannot start %s (error %lu)\n", vorrel::Narrow(exe).c_str(), GetLastError());
      return false;
    }
    CloseHandle(pi.hThread);
    process = pi.hProcess;
    pid = pi.dwProcessId;
    return PumpUntil([&] { return (main = FindMain()) != nullptr; }, 60000);
  }
  HWND Control(int id) const { return GetDlgItem(main, id); }
  void Type(int id, const std::string& utf8) {
    for (wchar_t ch : vorrel::Widen(utf8)) SendMessageW(Control(id), WM_CHAR, ch == L'\n' ? L'\r' : ch, 1);
  }
  void Press(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
  int LogRows() const { return static_cast<int>(SendMessageW(Control(vorrel::kLogList), LVM_GETITEMCOUNT, 0, 0)); }

 private:
  HWND FindMain() const {
    HWND found = nullptr;
    for (HWND h = FindWindowW(L"VorrelMainWindow", nullptr); h; h = FindWindowExW(nullptr, h, L"VorrelMainWindow", nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(h, &owner);
      if (owner == pid && IsWindowVisible(h)) found = h;
    }
    return found;
  }
};

// Real key presses through the system's input path, as a user's hotkey:
// Alt with `key`, into the driver's own window in front.
void PressHotkey(HWND own, WORD key) {
  SetForegroundWindow(own);
  auto in = [](WORD vk, bool up) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return i;
  };
  INPUT presses[] = {in(VK_MENU, false), in(key, false), in(key, true), in(VK_MENU, true)};
  SendInput(4, presses, sizeof(INPUT));
}

HWND CreateOwnWindow() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"VorrelSoakDriver";
  RegisterClassW(&wc);
  HWND h = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"driver", WS_POPUP | WS_VISIBLE, 1260, 1004, 16, 16,
                           nullptr, nullptr, wc.hInstance, nullptr);
  SetForegroundWindow(h);
  return h;
}

// --- The run ----------------------------------------------------------------

// The program's message boxes, read and closed with "确定" as a user would
// after a look at them, so that one box fails the soak but does not stall
// it (a box would hold whatever shows it). The driver's
// window takes the foreground first: a box closed in front hands the
// activation to a target window, which loses its focus to the next hotkey
// (pressed in the driver's window), and the keys of that pass would go to
// the last control clicked instead of the field.
class BoxWatcher {
 public:
  struct Seen {
    double at;  // s after the start
    std::string text;
  };
  BoxWatcher(DWORD pid, HWND own) : pid_(pid), own_(own) {}
  void Watch(double now) {
    if (open_ && now - seen_.back().at >= kLookSeconds) {
      SetForegroundWindow(own_);
      PostMessageW(open_, WM_COMMAND, IDOK, 0);
      closed_.push_back(open_);
      open_ = nullptr;
    }
    if (open_) return;
    const HWND box = FindMessageBox(pid_);
    if (!box || std::find(closed_.begin(), closed_.end(), box) != closed_.end()) return;
    open_ = box;
    seen_.push_back({now, vorrel::Narrow(MessageBoxText(box))});
  }
  const std::vector<Seen>& Boxes() const { return seen_; }
  static constexpr double kLookSeconds = 2;

 private:
  DWORD pid_;
  HWND own_;
  HWND open_ = nullptr;
  std::vector<HWND> closed_;
  std::vector<Seen> seen_;
};

struct Events {
  double start = 0;       // "开始" pressed
  long long startUs = 0;
  double hang = 0, closed = 0, late = 0, pause = 0, resume = 0, exit = 0;
  int hungWindow = 0, closedWindow = 0, lateWindow = 0;
};

int Run(const Options& o) {
  CreateDirectoryW(o.dir.c_str(), nullptr);
  const int listed = o.runner ? o.windows : o.windows - 1;
  Targets targets(o.dir);
  std::printf("soak: %s, %d windows (%d at the start), %.1f minutes\n", o.runner ? "vorrel-cli run --endless" : "vorrel.exe",
              o.windows, listed, o.minutes);
  // Window 0: the idle reference of the WM_NULL answers, not listed.
  if (!targets.Open(1, listed) || !targets.Open(0, 1, L"Soak reference")) {
    std::printf("soak: the target windows did not open\n");
    return 1;
  }
  const std::string script = ScriptText(o.dir);
  if (!WriteTemplates(o.dir)) return 1;
  HWND own = CreateOwnWindow();

  Program program;
  Events ev;
  ev.hungWindow = listed >= 9 ? 5 : 2;
  ev.closedWindow = listed >= 9 ? 9 : 3;
  ev.lateWindow = o.runner ? 0 : o.windows;
  const int lastWindow = o.windows;
  if (o.runner) {
    // The runner reads the script from a file in the code page of scripts.
    if (!WriteText(o.dir + L"\\script.txt", vorrel::Utf8ToCp936(script)) || !WriteText(o.dir + L"\\runner-go", "go")) return 1;
    if (!PumpUntil([&] { return (program.pid = FindProcess(L"vorrel-cli.exe")) != 0; }, 60000)) {
      std::printf("soak: the runner did not start\n");
      return 1;
    }
    program.process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, program.pid);
    ev.start = NowS();
    ev.startUs = NowUs();
  } else {
    if (!program.Start(o)) {
      std::printf("soak: vorrel.exe did not start\n");
      return 1;
    }
    Pump(1000);
    // As a user: the keyword, the search, the script typed into the action
    // area, "无限次数", "开始".
    // Out of the targets' way, into the corner their grid leaves free.
    SetWindowPos(program.main, nullptr, kMainWindowPlace.left, kMainWindowPlace.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    program.Type(vorrel::kKeywordEdit, vorrel::Narrow(kTitle));
    program.Press(vorrel::kFindWindowsButton);
    program.Type(vorrel::kActionArea, script);
    program.Press(vorrel::kEndlessCheck);
    Pump(500);
    ev.start = NowS();
    ev.startUs = NowUs();
    program.Press(vorrel::kStartButton);
  }

  // The soak's folder name is in the program's command line (the copy of
  // vorrel.exe there, the runner's script there).
  const std::string folder = vorrel::Narrow(o.dir.substr(o.dir.find_last_of(L"\\/") + 1));
  const int linuxPid = o.runner ? LinuxPidOf({"vorrel-cli.exe", folder}) : LinuxPidOf({folder + "\\vorrel.exe"});
  if (linuxPid) std::printf("soak: memory read from /proc/%d (Wine)\n", linuxPid);
  NullProber prober(program.main, targets.Read(0).hwnd);
  std::vector<Sample> samples;
  const double length = o.minutes * 60;
  double nextSample = ev.start + kSampleSeconds;
  const auto take = [&] {
    Sample s;
    s.seconds = NowS() - ev.start;
    PROCESS_MEMORY_COUNTERS_EX m{};
    m.cb = sizeof m;
    if (GetProcessMemoryInfo(program.process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m)) {
      s.privateMb = static_cast<double>(m.PrivateUsage) / 1048576;
      s.workingSetMb = static_cast<double>(m.WorkingSetSize) / 1048576;
    }
    if (s.privateMb == 0 && linuxPid) {
      // Under Wine: the resident anonymous memory of its Linux process.
      s.privateMb = LinuxStatusMb(linuxPid, "RssAnon");
      s.workingSetMb = LinuxStatusMb(linuxPid, "VmRSS");
    }
    s.handles = HandleCount(program.process, program.pid);
    s.windows = WindowCount(program.pid);
    s.gdi = GetGuiResources(program.process, GR_GDIOBJECTS);
    s.user = GetGuiResources(program.process, GR_USEROBJECTS);
    s.threads = ThreadCount(program.pid);
    if (o.runner) {
      const std::string out = ReadText(o.dir + L"\\runner.out");
      s.logRows = static_cast<double>(std::count(out.begin(), out.end(), '\n'));
    } else {
      s.logRows = program.LogRows();
      const std::vector<double> recent = prober.TakeRecent();
      s.nullP99Ms = Percentile(recent, 0.99);
      s.nullMaxMs = recent.empty() ? 0 : *std::max_element(recent.begin(), recent.end());
    }
    samples.push_back(s);
    std::printf("  %4.0f s: private %.1f MB, handles %.0f, threads %.0f, log rows %.0f\n", s.seconds, s.privateMb,
                s.handles, s.threads, s.logRows);
    std::fflush(stdout);
  };
  // What happens when, as shares of the run.
  const auto due = [&](double& done, double share) {
    if (done != 0 || NowS() < ev.start + share * length) return false;
    done = NowS() - ev.start;
    return true;
  };
  BoxWatcher boxes(program.pid, own);
  const HWND hung = targets.Read(ev.hungWindow).hwnd;
  const HWND closing = targets.Read(ev.closedWindow).hwnd;
  while (NowS() < ev.start + length) {
    Pump(50);
    if (NowS() >= nextSample) {
      take();
      nextSample += kSampleSeconds;
    }
    if (due(ev.hang, 0.25)) PostMessageW(hung, kSoakHang, kHangMs, 0);
    if (due(ev.closed, 0.4)) PostMessageW(closing, WM_CLOSE, 0, 0);
    if (o.runner) continue;
    boxes.Watch(NowS() - ev.start);
    if (due(ev.late, 0.5)) {
      // A new window: listed by a second search, started by "开始"; the
      // workers that run keep running.
      if (!targets.Open(ev.lateWindow, 1)) std::printf("soak: the new window did not open\n");
      program.Press(vorrel::kFindWindowsButton);
      program.Press(vorrel::kStartButton);
    }
    if (due(ev.pause, 0.65)) PressHotkey(own, 'D');
    if (ev.pause != 0 && ev.resume == 0 && NowS() >= ev.start + ev.pause + kPauseMs / 1000.0) {
      ev.resume = NowS() - ev.start;
      PressHotkey(own, 'F');
    }
  }
  ev.exit = NowS() - ev.start;
  prober.Stop();  // the exit itself is not the UI answering
  if (o.runner) {
    WriteText(o.dir + L"\\runner-stop", "stop");
  } else {
    PressHotkey(own, 'X');
  }
  const bool ended = WaitForSingleObject(program.process, 120000) == WAIT_OBJECT_0;
  const double exitTook = NowS() - ev.start - ev.exit;
  const std::vector<double> answers = prober.All();

  // Every message posted before the end has been handled once a mark
  // posted after it is.
  for (int n = 1; n <= lastWindow; ++n) {
    const WindowRecord w = targets.Read(n);
    if (!w.closed && w.hwnd) PostMessageW(w.hwnd, kSoakMark, 0, 0);
  }
  PumpUntil(
      [&] {
        for (int n = 1; n <= lastWindow; ++n) {
          const WindowRecord w = targets.Read(n);
          if (w.ready && !w.closed && !w.marked) return false;
        }
        return true;
      },
      30000);

  // --- What happened --------------------------------------------------------
  std::printf("\nSoak of %s: %.1f minutes, %d windows, %zu samples every %d s\n",
              o.runner ? "vorrel-cli run --endless" : "vorrel.exe", o.minutes, o.windows, samples.size(), kSampleSeconds);
  std::printf("Events (s after the start): window %d hangs %d s at %.0f, window %d closes at %.0f", ev.hungWindow,
              kHangMs / 1000, ev.hang, ev.closedWindow, ev.closed);
  if (!o.runner) {
    std::printf(", window %d listed and started at %.0f, pause hotkey at %.0f, resume hotkey at %.0f", ev.lateWindow,
                ev.late, ev.pause, ev.resume);
  }
  std::printf(", %s at %.0f\n", o.runner ? "Ctrl+C" : "exit hotkey", ev.exit);
  std::printf("The program ended %s (%.1f s after the %s)\n", ended ? "" : "NOT", exitTook,
              o.runner ? "Ctrl+C" : "exit hotkey");
  PrintSamples(samples, !o.runner, {ev.closed, ev.late});

  int failures = ended ? 0 : 1;
  const auto fail = [&](const std::string& what) {
    std::printf("  FAIL: %s\n", what.c_str());
    ++failures;
  };
  JudgeGrowth(samples, {ev.closed, ev.late}, fail);
  if (!o.runner) {
    const double p99 = Percentile(answers, 0.99);
    const double max = answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end());
    const auto over = std::count_if(answers.begin(), answers.end(), [](double ms) { return ms >= kNullP99GoalMs; });
    std::printf(
        "\nUI answers to WM_NULL: %zu, p50 %.2f ms, p99 %.2f ms, max %.2f ms, %lld at %.0f ms or more (goal: "
        "p99 under %.0f ms)\n",
        answers.size(), Percentile(answers, 0.5), p99, max, static_cast<long long>(over), kNullP99GoalMs,
        kNullP99GoalMs);
    const std::vector<double> reference = prober.Reference();
    std::printf("An idle window of another process, asked right after: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                Percentile(reference, 0.5), Percentile(reference, 0.99),
                reference.empty() ? 0 : *std::max_element(reference.begin(), reference.end()));
    if (p99 >= kNullP99GoalMs) fail("the UI's answers to WM_NULL: p99 over its goal");
  }

  // Start: from "开始" to the first message in the last window.
  long long lastFirst = 0;
  for (int n = 1; n <= listed; ++n) {
    const WindowRecord w = targets.Read(n);
    if (!w.received.empty()) lastFirst = std::max(lastFirst, w.received.front().us);
  }
  std::printf("Start: from %s to the first message in the last of %d windows: %.0f ms (goal: under 1 s)\n",
              o.runner ? "the runner's process showing up" : "\"开始\"", listed,
              static_cast<double>(lastFirst - ev.startUs) / 1000);

  // The targets' logs.
  std::printf(
      "\nWhat the windows received (a pass is cut at the script's first key; each pass against what the\n"
      "window showed in it):\n");
  std::vector<int> wholeRun;
  int passes = 0, reordered = 0, lateSeen = 0, lateUnseen = 0, tooLate = 0, markNear = 0, heldLogs = 0;
  std::vector<double> reactions;
  long long lastBeforeResume = 0;  // the last message of the paused time
  for (int n = 1; n <= lastWindow; ++n) {
    const WindowRecord w = targets.Read(n);
    if (!w.ready) continue;
    const PassCheck c = CheckPasses(w);
    const bool special = n == ev.hungWindow || n == ev.closedWindow || n == ev.lateWindow;
    if (!special) wholeRun.push_back(c.whole);
    passes += c.whole + c.reordered + c.wrong;
    reordered += c.reordered;
    lateSeen += c.lateSeen, lateUnseen += c.lateUnseen, tooLate += c.tooLate, markNear += c.markNear;
    heldLogs += w.heldWrites > 0;
    // A reaction counts where nothing held the run or the window: not
    // across the pause, nor the hang.
    const auto overlaps = [&](const PassCheck::Reaction& r, double fromS, double toS) {
      const long long from = ev.startUs + static_cast<long long>(fromS * 1e6);
      const long long to = ev.startUs + static_cast<long long>(toS * 1e6);
      return fromS != 0 && r.shownUs < to && r.shownUs + static_cast<long long>(r.ms * 1000) > from;
    };
    for (const PassCheck::Reaction& r : c.reactions) {
      if (overlaps(r, ev.pause, ev.resume) || (n == ev.hungWindow && overlaps(r, ev.hang, ev.hang + kHangMs / 1000.0)))
        continue;
      reactions.push_back(r.ms);
    }
    if (special || c.wrong || c.reordered || n <= 2) {
      std::printf("  window %2d%s: %d whole passes, %d reordered, %d wrong%s\n", n,
                  n == ev.hungWindow     ? " (hung 20 s)"
                  : n == ev.closedWindow ? " (closed)"
                  : n == ev.lateWindow   ? " (started midway)"
                                         : "",
                  c.whole, c.reordered, c.wrong, c.lastPartial ? ", the last cut by the end" : "");
      if (!c.firstWrong.empty()) std::printf("    first not whole: %s\n", c.firstWrong.c_str());
    }
    // The hung window's thread handles the pass's first key 20 s late: its
    // mark stays where the pass before put it while the find looks.
    if (n != ev.hungWindow && (c.wrong || c.reordered))
      fail("window " + std::to_string(n) + " received passes that are not whole");
    // A window that closed while a key was down cannot be told any more.
    if (!c.stillDown.empty() && n != ev.closedWindow) {
      std::string held;
      for (const std::string& what : c.stillDown) held += " " + what;
      fail("window " + std::to_string(n) + " ended with held:" + held);
    }
    if (!o.runner && ev.resume != 0) {
      // Paused: each worker ends the line it is in, then nothing arrives
      // until the resume hotkey.
      const long long from = ev.startUs + static_cast<long long>(ev.pause * 1e6);
      const long long to = ev.startUs + static_cast<long long>(ev.resume * 1e6);
      for (const Received& r : w.received) {
        if (r.us > from && r.us < to) lastBeforeResume = std::max(lastBeforeResume, r.us);
      }
    }
  }
  std::printf("Passes in all windows: %d, of them %d reordered\n", passes, reordered);
  std::printf(
      "  the waiting find-image: %d passes clicked the late picture once it showed, %d went on at 迟没到 "
      "(not shown in the pass, or shown under %.1f s before the wait gave up: %d)\n",
      lateSeen, lateUnseen, static_cast<double>(kTooLateUs) / 1e6, tooLate);
  std::printf(
      "  from the late picture showing to its click: p50 %.0f ms, p99 %.0f ms, max %.0f ms (%zu clicks, "
      "none across the pause or the hang)\n",
      Percentile(reactions, 0.5), Percentile(reactions, 0.99),
      reactions.empty() ? 0 : *std::max_element(reactions.begin(), reactions.end()), reactions.size());
  std::printf(
      "  the find-colour line clicked its mark in every whole pass (%d of them with a colour within the "
      "tolerance); the counted loops delivered F2 twice and F3 six times in each\n",
      markNear);
  if (heldLogs) {
    std::printf("  the disk refused lines of %d windows' logs for a while (a full disk): each was written later\n",
                heldLogs);
  }
  if (!wholeRun.empty()) {
    const auto [lo, hi] = std::minmax_element(wholeRun.begin(), wholeRun.end());
    // Not a goal: workers on shared processors drift apart, and the late
    // picture makes passes differ in length by design.
    std::printf("Windows that ran the whole time: %zu, whole passes per window from %d to %d\n", wholeRun.size(), *lo,
                *hi);
  }
  if (!o.runner) {
    const double lastS = lastBeforeResume ? static_cast<double>(lastBeforeResume - ev.startUs) / 1e6 - ev.pause : 0;
    std::printf("Paused: the last message arrived %.1f s after the pause hotkey, then none for %.1f s until the resume\n",
                lastS, kPauseMs / 1000.0 - lastS);
    if (kPauseMs / 1000.0 - lastS < 1) fail("the pause did not stop the windows' messages");
  }
  if (!o.runner) {
    // The second "开始" meets the closed window's row (a search keeps the
    // rows of closed windows) and starts no worker for it: a line in the
    // log, no box. No run shows a box at all.
    std::printf("Message boxes of the program: %zu (goal: none; each closed with \"确定\" %.0f s after it showed)\n",
                boxes.Boxes().size(), BoxWatcher::kLookSeconds);
    for (const BoxWatcher::Seen& box : boxes.Boxes()) std::printf("  at %.0f s: %s\n", box.at, box.text.c_str());
    if (!boxes.Boxes().empty()) fail("the program showed a message box");
  }
  std::printf("\n%s\n", failures ? "soak: FAILED" : "soak: every check passed");
  return failures ? 1 : 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::wstring a = argv[i];
    if (a == L"--runner") o.runner = true;
    else if (a == L"--dir" && i + 1 < argc) o.dir = argv[++i];
    else if (a == L"--exe" && i + 1 < argc) o.exe = argv[++i];
    else if (a == L"--windows" && i + 1 < argc) o.windows = std::clamp(_wtoi(argv[++i]), 5, 88);
    else o.minutes = _wtof(a.c_str());
  }
  if (o.dir.empty() || (!o.runner && o.exe.empty()) || o.minutes <= 0) {
    std::printf("usage: soak.exe MINUTES --dir DIR (--exe VORREL_EXE | --runner) [--windows N]\n");
    return 2;
  }
  const int status = Run(o);
  std::fflush(stdout);
  return status;
}

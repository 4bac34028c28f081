// How quickly the main window answers while 88 workers run an endless
// script into 88 probe windows: a second thread sends WM_NULL to the window
// every 10 ms and times each answer. Goal: every answer within 50 ms.
// The target page is shown, so the list's "状态", "次数" and "当前行" cells
// are redrawn as the workers go; with --main-page the main page is shown
// instead (the list's cells are still set, but nothing of it is drawn).
// Run under Wine by `./x bench`; prints the percentiles.
//
//   ui-latency.exe [SECONDS] [--main-page]   (default 10)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "automation/clock.h"
#include "engine/run_log.h"
#include "probe_process.h"
#include "ui/kit/control_set_win32.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace {

using namespace vorrel;

double NowMs() { return static_cast<double>(SystemClock().Microseconds()) / 1000.0; }

void Pump(int ms) {
  const double end = NowMs() + ms;
  while (NowMs() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int seconds = argc > 1 ? _wtoi(argv[1]) : 10;
  const bool mainPage = argc > 2 && std::wstring(argv[2]) == L"--main-page";
  vorrel::testing::ProbeProcess probes(L"UI latency probe", 88);
  if (!probes.Ready()) {
    std::printf("probe windows did not start\n");
    return 1;
  }
  // The window fetches the info document as it is created: from this
  // machine only, where nothing answers unless the caller says otherwise.
  if (GetEnvironmentVariableW(L"VORREL_INFO_URL", nullptr, 0) == 0) {
    SetEnvironmentVariableW(L"VORREL_INFO_URL", L"http://127.0.0.1:9/vorrel-info.txt");
  }
  RunLog& log = TheRunLog();
  MainWindow window(log, MainWindowHooks{[](const std::string& t, const std::string&, UINT) {
                                           std::printf("message: %s\n", t.c_str());
                                         },
                                         nullptr, [] {}, {}});
  if (!window.Create()) return 1;
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  SetWindowTextW(window.Control(kKeywordEdit), L"UI latency probe");
  // Under load the probe's windows can still be coming up when it says it
  // is ready: the search is made again until it finds all 88, or 30 s pass.
  for (int tries = 0; tries < 150; ++tries) {
    SendMessageW(window.Control(kFindWindowsButton), BM_CLICK, 0, 0);
    if (window.Targets().Rows().size() >= 88) break;
    Pump(200);
  }
  std::printf("rows: %zu\n", window.Targets().Rows().size());
  // Clicks, keys and a short delay: every line sends messages and logs
  // nothing, the delay gives the countdown label work in counted mode too.
  window.Script().SetActionText("鼠标左键单击,50,50\r\n键盘单个按键,F5键,1\r\n延时,100,毫秒\r\n");
  // Under Wine a click sent to the check box now and then does not take
  // (the run then ends after one pass and the rest measures an idle
  // window): it is clicked until it shows ticked.
  for (int tries = 0; tries < 20; ++tries) {
    if (SendMessageW(window.Control(kEndlessCheck), BM_GETCHECK, 0, 0) == BST_CHECKED) break;
    SendMessageW(window.Control(kEndlessCheck), BM_CLICK, 0, 0);
    Pump(50);
  }
  if (SendMessageW(window.Control(kEndlessCheck), BM_GETCHECK, 0, 0) != BST_CHECKED) {
    std::printf("the run could not be made endless\n");
    return 1;
  }
  SendMessageW(window.Control(kStartButton), BM_CLICK, 0, 0);
  if (!mainPage) window.ShowPage(kPageTargets);
  Pump(2000);  // the workers bind and begin

  std::atomic<bool> done{false};
  std::vector<double> answers;
  HWND target = window.Handle();
  std::thread prober([&] {
    const double end = NowMs() + seconds * 1000.0;
    while (NowMs() < end) {
      const double start = NowMs();
      DWORD_PTR result;
      SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
      answers.push_back(NowMs() - start);
      Sleep(10);
    }
    done = true;
  });
  while (!done) Pump(20);
  prober.join();

  std::sort(answers.begin(), answers.end());
  auto at = [&](double q) { return answers[std::min(answers.size() - 1, static_cast<size_t>(q * answers.size()))]; };
  const size_t late = static_cast<size_t>(std::count_if(answers.begin(), answers.end(), [](double a) { return a > 50; }));
  std::printf("UI answers to WM_NULL with 88 workers running: %zu probes, p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
              "%zu over 50 ms\n",
              answers.size(), at(0.5), at(0.99), answers.back(), late);
  std::printf("log rows: %zu\n", log.Size());
  if (std::getenv("UI_LATENCY_LOG")) {
    for (const RunLogRow& row : log.Rows()) std::printf("  %s\n", row.message.c_str());
  }
  // What the list shows at the end: every row's cells were kept current.
  int live = 0;
  for (int row = 0; row < ListView_GetItemCount(window.Control(kTargetList)); ++row) {
    wchar_t state[32] = {};
    ListView_GetItemText(window.Control(kTargetList), row, kColumnState, state, 32);
    live += std::wstring(state) == L"运行中" || std::wstring(state) == L"等待中";
  }
  std::printf("%s page shown; rows shown running or waiting: %d\n", mainPage ? "main" : "target", live);
  // The workers use the window's services: end the process without
  // unwinding, as the program does.
  std::fflush(stdout);
  ExitProcess(0);
}

#include "app/app_win32.h"

#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "engine/program_exit.h"
#include "engine/run_log.h"
#include "shell/admin_rights.h"
#include "ui/kit/app_messages_win32.h"
#include "ui/kit/window_win32.h"

namespace vorrel {
namespace {

// The start-up window: no controls, never shown; it owns the refusal
// message while the rights are tested.
class StartupWindow : public Window {
 public:
  bool Create() {
    static constexpr wchar_t kClass[] = L"VorrelStartupWindow";
    if (!RegisterWindowClass(kClass, nullptr, GetSysColorBrush(COLOR_BTNFACE))) return false;
    return CreateTopLevel(kClass, L"Vorrel点击器", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 200, 100}, nullptr);
  }
};

constexpr int kFindRunningMs = 5000;
constexpr char kStillExitingText[] = "Vorrel点击器上一次的退出还没有结束，请稍后再启动。";

// A second start: the running program's window comes to the front (from
// the tray too), and this process ends. The running one may still be
// starting, so its window is waited for a while.
void BringRunningProgramForward() {
  for (int waited = 0; waited < kFindRunningMs; waited += 100) {
    if (HWND running = FindWindowW(L"VorrelMainWindow", nullptr)) {
      DWORD process = 0;
      GetWindowThreadProcessId(running, &process);
      // This process was started by the user and may hand the foreground on.
      AllowSetForegroundWindow(process);
      if (!PostMessageW(running, kAppBringToFront, 0, 0)) VORREL_TRACE_FAILED("PostMessageW(kAppBringToFront)");
      return;
    }
    Sleep(100);
  }
}

}  // namespace

App::App() = default;
App::~App() = default;

int App::Run(int showCommand) {
  switch (instance_.Claim()) {
    case InstanceClaim::Outcome::kOurs:
      break;
    case InstanceClaim::Outcome::kRunning:
      BringRunningProgramForward();
      return 0;
    case InstanceClaim::Outcome::kStillExiting:
      MessageBoxW(nullptr, Widen(kStillExitingText).c_str(), L"友情提示", MB_OK | MB_ICONEXCLAMATION);
      return 0;
  }
  {
    StartupWindow startup;
    startup.Create();
    if (!CheckAdministratorRights(0)) {
      MessageBoxW(startup.Handle(), Widen(kRightsRefusalText).c_str(), Widen(kRightsRefusalCaption).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
    MainWindowHooks hooks;
    hooks.requestExit = [this] { RequestExit(); };
    main_ = std::make_unique<MainWindow>(TheRunLog(), std::move(hooks), SystemMainWindowPorts());
    if (!main_->Create()) return 1;
    ShowWindow(main_->Handle(), showCommand);
    UpdateWindow(main_->Handle());
    // Once the window has opened, before the start-up window goes.
    main_->CheckAdvertisement();
  }
  // The window's thread goes before the workers and the target programs
  // when the processors are busy: its work comes in short pieces, and the
  // user who clicks a button or presses a hotkey in the middle of a run of
  // 88 windows must not wait behind them.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(main_->Handle(), &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void App::RequestExit() {
  if (exiting_) return;
  exiting_ = true;
  // A start from now on waits for this one's end instead of bringing a
  // window forward that is going away.
  instance_.AnnounceExit();
  // Nothing starts any more, the workers let go (those that do not answer
  // in time, behind a hung target window, keep what they hold: there is no
  // one left to tell), then the settings and the action area are saved.
  if (main_) main_->CloseForExit();
  for (const auto& step : exitSteps_) step();
  EndProcessNow(0);
}

}  // namespace vorrel

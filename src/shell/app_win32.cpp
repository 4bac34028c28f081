#include "shell/app.h"

#include "base/wide_win32.h"
#include "engine/program_exit.h"
#include "engine/run_log.h"
#include "shell/admin_rights.h"
#include "ui/window.h"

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

}  // namespace

App::App() = default;
App::~App() = default;

int App::Run(int showCommand) {
  {
    StartupWindow startup;
    startup.Create();
    if (!CheckAdministratorRights(0)) {
      MessageBoxW(startup.Handle(), Widen(kRightsRefusalText).c_str(), Widen(kRightsRefusalCaption).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
    main_ = std::make_unique<MainWindow>(TheRunLog(), MainWindowHooks{{}, {}, [this] { RequestExit(); }, {}});
    if (!main_->Create()) return 1;
    ShowWindow(main_->Handle(), showCommand);
    UpdateWindow(main_->Handle());
    // Once the window has opened, before the start-up window goes.
    main_->CheckAdvertisement();
  }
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
  // Workers that do not answer in time (a hung target window) keep what
  // they hold; there is no one left to tell, the window is gone.
  if (main_) main_->StopForExit();
  for (const auto& step : exitSteps_) step();
  EndProcessNow(0);
}

}  // namespace vorrel

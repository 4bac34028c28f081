// The program: one per session, the start-up rights test, the main window,
// the message loop and the one way out.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/instance_claim_win32.h"
#include "ui/main_window/main_window_win32.h"

namespace vorrel {

class App {
 public:
  App();
  ~App();

  // Runs the program; the result is its exit code.
  int Run(int showCommand);

  // Every way out ends here: the close box, "退出", the exit hotkey, the end
  // of the Windows session. Once, in this order: the hotkeys and timers
  // stop and nothing starts any more; the window leaves the screen and
  // every worker lets go of the keys and buttons it holds; the settings and
  // the action area are saved; the closing steps run; the process ends at
  // once, with nothing destroyed that a worker parked at a pause point may
  // still use. A second request while the first is under way (its wait
  // serves messages) does nothing.
  void RequestExit();
  // A further closing step: runs after the window's own (the workers have
  // let go, the settings are saved) and before the process ends, while the
  // window and its controls still exist. Steps run in the order added.
  void AddExitStep(std::function<void()> step) { exitSteps_.push_back(std::move(step)); }

  MainWindow* Main() { return main_.get(); }

 private:
  InstanceClaim instance_;
  std::unique_ptr<MainWindow> main_;
  std::vector<std::function<void()>> exitSteps_;
  bool exiting_ = false;
};

}  // namespace vorrel

// The program: the start-up rights test, the main window, the message loop
// and the one way out.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "ui/main_window.h"

namespace vorrel {

class App {
 public:
  App();
  ~App();

  // Runs the program; the result is its exit code.
  int Run(int showCommand);

  // Every way out ends here: the close box, "退出", the exit hotkey, the end
  // of the Windows session. Runs the exit steps once, then ends the loop.
  void RequestExit();
  // A step that runs when the program ends (saving the settings...).
  void AddExitStep(std::function<void()> step) { exitSteps_.push_back(std::move(step)); }

  MainWindow* Main() { return main_.get(); }

 private:
  std::unique_ptr<MainWindow> main_;
  std::vector<std::function<void()>> exitSteps_;
  bool exiting_ = false;
};

}  // namespace vorrel

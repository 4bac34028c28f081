// The window "检查窗口": why the listed windows will not work, before the
// run. It looks at each window it is given and at each line of the action
// area's script against that window (engine/diagnosis.h) on a thread of
// its own (a window that does not answer takes two seconds), and shows
// the findings window by window as they come, in the words and order of
// `vorrel-cli diagnose`. Modeless: the main window stays usable. Its
// controls come from diagnosis_window_layout.cpp.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/diagnosis.h"
#include "targets/target_rows.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/dpi_win32.h"
#include "ui/kit/window_win32.h"

namespace vorrel {

class DiagnosisWindow : public Window {
 public:
  // `ports` are what the check asks of the system; they are used from the
  // check's thread. `screenWidth` x `screenHeight`: the primary screen,
  // which a run's find-image lines search.
  DiagnosisWindow(DiagnosisPorts ports, int screenWidth, int screenHeight);
  ~DiagnosisWindow() override;

  // Opens the window beside `owner` (or brings the open one up) and checks
  // `rows` against `scriptText` (the action area; empty: the windows
  // alone), replacing what it showed; a check still going is given up.
  HWND Check(HWND owner, std::vector<TargetRow> rows, std::string scriptText);
  // "重新检查": the same windows and script again.
  void Recheck();
  void Close();
  bool Checking() const { return checking_; }
  HWND Control(int id) const { return controls_[id]; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // What one check looks at and what it found so far, shared with its
  // thread.
  struct Job {
    std::vector<TargetRow> rows;
    ParsedScript script;
    bool withScript = false;
    std::atomic<bool> givenUp{false};
    std::mutex mutex;
    std::vector<std::string> blocks;  // one per window looked at
    size_t blocked = 0;
  };

  bool Open(HWND owner);
  void LayOut(int dpi);
  void StopCheck();
  static void RunJob(Job& job, DiagnosisPorts ports, int screenWidth, int screenHeight, HWND window, WPARAM check);
  void ShowNews(WPARAM check);

  DiagnosisPorts ports_;
  int screenWidth_, screenHeight_;
  ControlSet controls_;
  FontCache fonts_;
  int dpi_ = 96;
  std::vector<TargetRow> rows_;
  std::string scriptText_;
  std::shared_ptr<Job> job_;
  std::thread thread_;
  WPARAM checks_ = 0;  // the number of the check shown
  bool checking_ = false;
};

// A separator and "检查窗口" (kCheckWindowsItem) at the end of `menu`.
void AppendCheckWindowsItem(HMENU menu);

}  // namespace vorrel

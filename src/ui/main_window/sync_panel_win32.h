// "同步操作" on the page "多线程窗口" (and in the tray menu): what the user
// does in the selected row's window happens at the same moment in every
// other listed window, in the background, until it is turned off, the
// leading window closes or the program ends; each then lets go of every key
// and button still held. "按比例点击" places clicks at the same fraction of
// each window's client area. The log says only when it started and ended,
// and into how many windows: nothing typed is kept.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/run_log.h"
#include "sync/sync_options.h"
#include "sync/sync_session_win32.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/notifier.h"
#include "ui/main_window/main_window_hooks_win32.h"
#include "ui/main_window/target_list_win32.h"

namespace vorrel {

class SyncPanel {
 public:
  SyncPanel(const ControlSet& controls, const MainWindowHooks& hooks, const TargetListView& targets, RunLog& log,
            Notifier& notifier)
      : controls_(controls), hooks_(hooks), targets_(targets), log_(log), notifier_(notifier) {}
  ~SyncPanel() { Stop(); }
  SyncPanel(const SyncPanel&) = delete;
  SyncPanel& operator=(const SyncPanel&) = delete;

  // "同步操作": turns it on when off, off when on. A run that is on
  // (`runOn`) is stopped first with `stopRun` if the user says so. The
  // program's own hotkeys (`hotkeys`) are never passed on.
  void Toggle(bool runOn, const std::function<void()>& stopRun, const std::vector<SyncHotkey>& hotkeys);
  bool IsOn() const { return session_ != nullptr; }
  // How many windows take the input now (bound, not closed).
  size_t Following() const { return session_ ? session_->Counts().following : 0; }
  // Turns it off: every follower gets the release of what it still holds;
  // the log says so. Nothing when it is off.
  void Stop();
  // "按比例点击" ticked or cleared: while synchronising, the clicks from
  // now on follow it; otherwise it counts from the next start.
  void OnProportionalChanged();
  // kTopicSyncEnded: it ended by itself (the leader closed, the hooks
  // stopped working).
  void OnEndedByItself();

 private:
  void Start(const std::vector<SyncHotkey>& hotkeys);
  void ShowState();

  const ControlSet& controls_;
  const MainWindowHooks& hooks_;
  const TargetListView& targets_;
  RunLog& log_;
  Notifier& notifier_;
  std::unique_ptr<SyncSession> session_;
};

}  // namespace vorrel

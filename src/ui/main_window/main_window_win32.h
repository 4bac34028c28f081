// The main window: its frame (creation, the layout for the DPI, the pages,
// the message switch), the run, and the parts that own their own state: the
// action area, the target list, the run log view, the tray, the hotkey
// boxes and the schedule strip. Its controls come from
// main_window_layout.cpp; its commands from the table in
// main_window_commands_win32.cpp beside the menu table there.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/program_exit.h"
#include "engine/run_check.h"
#include "engine/run_control.h"
#include "engine/run_log.h"
#include "engine/run_notices.h"
#include "engine/worker_controls.h"
#include "engine/worker_thread.h"
#include "shell/info_document.h"
#include "ui/editors/editor_set_win32.h"
#include "ui/help/help_window_win32.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/dpi_win32.h"
#include "ui/kit/notifier.h"
#include "ui/kit/owned_win32.h"
#include "ui/kit/window_win32.h"
#include "ui/main_window/action_area_win32.h"
#include "ui/main_window/diagnosis_window_win32.h"
#include "ui/main_window/fault_offers.h"
#include "ui/main_window/hotkey_panel_win32.h"
#include "ui/main_window/log_view_win32.h"
#include "ui/main_window/main_tray_win32.h"
#include "ui/main_window/main_window_hooks_win32.h"
#include "ui/main_window/main_window_ports_win32.h"
#include "ui/main_window/schedule_strip_win32.h"
#include "ui/main_window/sync_panel_win32.h"
#include "ui/main_window/target_list_win32.h"
#include "ui/recorder/recorder_window_win32.h"

namespace vorrel {

// The controls a worker reads, kept current by the UI thread; a countdown
// written by a worker is handed to the UI thread by a notification.
class MainWindowControls : public ControlsSnapshot {
 public:
  explicit MainWindowControls(Notifier& notifier) : notifier_(notifier) {}
  void ShowCountdown(const std::string& text) override {
    ControlsSnapshot::ShowCountdown(text);
    notifier_.Notify(kTopicCountdown);
  }

 private:
  Notifier& notifier_;
};

class MainWindow : public Window, private RunMessages {
 public:
  // `ports` are what the parts ask of the system; the program's entry hands
  // in the system's.
  MainWindow(RunLog& log, MainWindowHooks hooks = {}, MainWindowPorts ports = SystemMainWindowPorts());
  ~MainWindow() override;

  // Creates the window and its controls, hidden.
  bool Create();
  const ControlSet& Controls() const { return controls_; }
  HWND Control(int id) const { return controls_[id]; }
  int Dpi() const { return dpi_; }
  HMENU ScriptMenu() const;
  void ShowPage(int page);
  // The schedule strip below the tab control shows when the window is grown
  // by its height; place and width stay. A maximised window keeps its size
  // and gives the strip's height from its pages instead.
  void SetScheduleStripOpen(bool open);
  bool ScheduleStripOpen() const { return scheduleStripOpen_; }
  bool ScheduleTicking() const { return schedule_ && schedule_->Ticking(); }
  // How far the client area exceeds the designed one (the strip's height
  // included while it is open): the controls follow by their anchors.
  Growth CurrentGrowth() const;
  // The show command to first show the window with: maximised when it was
  // maximised as the program last ended and `requested` is a plain show.
  int ShowCommandFor(int requested) const;

  // The parts.
  ActionArea& Script() { return script_; }
  TargetListView& Targets() { return targets_; }
  LogView& Log() { return logView_; }
  MainTray& Tray() { return tray_; }
  HotkeyPanel& Hotkeys() { return hotkeys_; }
  SyncPanel& Sync() { return sync_; }
  // Where the editors open; each brings its editor up.
  EditorSet& Editors() { return editors_; }
  RecorderWindow& Recorder() { return recorder_; }
  // The help window that "操作说明" opens.
  HelpWindow& Help() { return help_; }
  // "检查窗口" (the target list's right-click menu): the selected rows, or
  // every row when none is selected, against the action area's script.
  void CheckWindows();
  DiagnosisWindow& Diagnosis() { return diagnosis_; }

  // The items of the menus "帮助" and "联系": each fetches the info
  // document afresh and shows its section.
  void OnHelpMenu(HelpMenuItem item);
  // Run once when the window has opened: the advertisement of the document
  // fetched at the end of the creation, if it has one.
  void CheckAdvertisement();

  // The run.
  RunControl& Run() { return run_; }
  // "停止运行" (the "脚本" menu and the tray icon's menu).
  void StopRun() { run_.StopRun(); }
  ControlsSnapshot& Snapshot() { return snapshot_; }
  bool AnyWorkerRunning() { return threads_.AnyRunning(); }
  // Ending the program, the window's part, in this order:
  // 1. BeginClosing: the hotkeys are unregistered, the schedule's timer
  //    stops, and from now on nothing starts a run or reacts to the
  //    window's commands;
  // 2. StopForExit: the window leaves the screen and the tray (it stays
  //    alive, the closing steps read its controls), and every worker lets go
  //    of the keys and buttons it holds (see engine/program_exit.h); returns
  //    how many workers did not answer in time;
  // 3. SaveForExit: the hotkeys into the settings file, the action area
  //    into its file beside the program.
  // CloseForExit runs the three once; the caller then ends the process.
  void CloseForExit();
  void BeginClosing();
  int StopForExit();
  void SaveForExit();
  bool Closing() const { return closing_; }
  // Reads the stores that other threads changed (normally on kAppNotify).
  void TakeNotifications();

  // Whether the window's commands table has a row for `id` (a control's or
  // a menu item's id).
  static bool HasCommand(int id);

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;

 private:
  // A row of the commands table: what the control or menu item `id` does
  // when it is chosen (a click, a menu item), its text changed, or (a
  // drop-down list) it drops down or another of its items is picked.
  enum class CommandEvent { kChosen, kChanged, kDropping, kPicked };
  struct Command {
    int id;
    CommandEvent event;
    void (*run)(MainWindow& window);
  };
  static const Command kCommands[];

  // RunMessages.
  void Show(RunMessage message) override;
  void ShowScriptErrors(const std::string& text) override { ShowMessage(text, kScriptErrorsTitle, MB_ICONERROR); }
  bool ConfirmStart(const std::string& question) override { return hooks_.confirmStart(question); }

  void OnCreate();
  void OnCommand(int id, int code, HWND control);
  LRESULT OnNotify(const NMHDR& header);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void LayOut(int dpi);
  // Sizes the frame so that the client area is the designed one and
  // `growth` more.
  void FitClientArea(Growth growth = {});
  // The frame (main_window_frame_win32.cpp): resizing, its least size, and
  // the size and place kept in the settings file across restarts.
  void OnSize(UINT kind);
  void OnGetMinMaxInfo(MINMAXINFO& info) const;
  SIZE DesignedClientSize() const;
  std::wstring SettingsPath() const;
  void RestorePlace();
  void KeepPlace();
  void ShowMessage(const std::string& text, const std::string& caption, UINT icon);
  // Brings the window up from wherever it is (the tray, minimised, behind
  // others): a second start of the program asks for it.
  void BringToFront();
  LinkOpener& Opener() const;
  void ApplyStartDocument();
  // After a worker ended on a fault: one line in the log (and the text for
  // the tray notice) that says how to see why, once for each window that
  // ended so; empty when no window newly did.
  std::string OfferCheckAfterFaults();

  // The run's controls and commands.
  void OnLoopControlsChanged();
  void OnHotkey(int id);
  // A run may start: synchronising is off, or the user turned it off when
  // asked.
  bool MayStartRun();
  // "同步操作" (the button, the tray menu).
  void ToggleSync();
  // Every way out of the window (close box, "退出", the exit hotkey, the
  // end of the session): the program's one way out.
  void RequestClose();
  void StartScheduledRun();
  void ToggleScheduleStrip();
  bool OnMouseWheel(WPARAM wParam, LPARAM lParam);

  RunLog& log_;
  MainWindowHooks hooks_;
  MainWindowPorts ports_;
  ControlSet controls_;
  FontCache fonts_;
  OwnedMenu menuBar_;  // owned only until the window holds it
  int dpi_ = 96;
  bool scheduleStripOpen_ = false;  // the window grown by the strip's height
  bool laidOut_ = false;            // the controls exist and have their places
  bool startMaximised_ = false;     // kept so as the program last ended
  bool closing_ = false;

  std::atomic<HWND> notifyTarget_{nullptr};
  Notifier notifier_;
  MainWindowControls snapshot_;

  ActionArea script_;
  TargetListView targets_;
  LogView logView_;
  MainTray tray_;
  HotkeyPanel hotkeys_;
  SyncPanel sync_{controls_, hooks_, targets_, log_, notifier_};
  std::unique_ptr<ScheduleStrip> schedule_;

  WorkerThreadTable threads_;
  RunEnding ending_;  // raised once, when the program ends
  // What workers could not do, shown as one tray notice at a time.
  PendingNotices notices_{[this] { notifier_.Notify(kTopicRunNotice); }};
  RunControl run_;

  // Fetched once at the end of the creation for the caption suffix and the
  // advertisement check: a second fetch would double the wait when no
  // server answers.
  InfoDocument startDocument_;
  HelpWindow help_;
  DiagnosisWindow diagnosis_{{SystemWindowSystem(), SystemGraphics(), SystemWindowFacts()},
                             GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN)};
  FaultOffers faultOffers_;
  // Last: the editors append to the action area, so they go first.
  EditorSet editors_{[this](std::string_view line) { script_.AppendActionLine(line); },
                     [this] { return script_.ActionText(); }};
  RecorderWindow recorder_{editors_.Hooks()};
};

}  // namespace vorrel

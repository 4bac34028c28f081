// The main window: the script area, the target list, the run buttons, the
// run log and the tray. Its controls come from main_window_layout.cpp; the
// behaviour of each area lives in its own main_window_*_win32.cpp file.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/program_exit.h"
#include "engine/run_control.h"
#include "engine/run_notices.h"
#include "engine/run_log.h"
#include "engine/worker_controls.h"
#include "engine/worker_thread.h"
#include "shell/info_document.h"
#include "shell/tray.h"
#include "targets/hidden_windows.h"
#include "targets/target_rows.h"
#include "ui/control_set.h"
#include "ui/crosshair_win32.h"
#include "ui/dpi_win32.h"
#include "ui/editor_lines.h"
#include "ui/editor_set.h"
#include "ui/hotkey_boxes.h"
#include "ui/hotkey_registration_win32.h"
#include "ui/kept_script_win32.h"
#include "ui/locate_frames_win32.h"
#include "ui/note_balloon_win32.h"
#include "ui/notifier.h"
#include "ui/recorder_window.h"
#include "ui/owned.h"
#include "ui/schedule_strip_win32.h"
#include "ui/window.h"

namespace vorrel {

// What the window asks of the program around it. Each has a default that
// does the real thing; tests put recorders in their place.
struct MainWindowHooks {
  // A message box with one OK button: text, caption, MB_ICON* flag.
  std::function<void(const std::string& text, const std::string& caption, UINT icon)> showMessage;
  // The common file dialog; false when the user cancels. `path` comes in as
  // the name the dialog starts from and goes out as the chosen one.
  std::function<bool(HWND owner, bool save, std::string& path)> askFile;
  // The program's one way out.
  std::function<void()> requestExit;
  // The settings file of the hotkeys; empty: "user.ini" beside the program.
  std::wstring settingsPath;
  // Where web addresses are opened (the advertisement, the tutorial page);
  // the shell's default browser when null. Must outlive the window.
  LinkOpener* linkOpener = nullptr;
  // A question with the buttons Yes and No; true for Yes.
  std::function<bool(const std::string& text, const std::string& caption)> askYesNo{};
  // Whether to replace the existing file `path` that a save would write
  // though the dialog did not name it (".txt" added after the dialog); a
  // yes/no question when null.
  std::function<bool(const std::string& path)> confirmReplace = nullptr;
  // Where the action area is kept between two runs of the program (and,
  // beside it, the keyword and the loop controls); empty:
  // kKeptScriptFileName beside the program.
  std::wstring keptScriptPath{};
  // The check before a start found something (the question's text): true
  // to start anyway. A yes/no box when null.
  std::function<bool(const std::string& question)> confirmStart = nullptr;
  // A notice of what a worker could not do; the tray icon's balloon when
  // null (the icon is added for it).
  std::function<void(const std::string& text)> showRunNotice = nullptr;
};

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

class MainWindow : public Window, private TargetList, private ScriptArea, private RunMessages {
 public:
  MainWindow(RunLog& log, MainWindowHooks hooks = {});
  ~MainWindow() override;

  // Creates the window and its controls, hidden.
  bool Create();
  const ControlSet& Controls() const { return controls_; }
  HWND Control(int id) const { return controls_[id]; }
  int Dpi() const { return dpi_; }
  HMENU ScriptMenu() const;
  void ShowPage(int page);
  // The schedule strip below the tab control shows when the window is grown
  // by its height; place and width stay.
  void SetScheduleStripOpen(bool open) {
    scheduleStripOpen_ = open;
    FitClientArea();
  }
  bool ScheduleStripOpen() const { return scheduleStripOpen_; }

  // Where the four editors open; each brings its editor up.
  void OpenMouseEditor() { editors_.OpenMouse(); }
  void OpenKeyboardEditor() { editors_.OpenKeyboard(); }
  void OpenFindImageEditor() { editors_.OpenFindImage(); }
  void OpenDelayEditor() { editors_.OpenDelay(); }
  EditorSet& Editors() { return editors_; }
  RecorderWindow& Recorder() { return recorder_; }
  // The help and contact menu items, by item id: each fetches the info
  // document afresh and shows its section.
  void OnHelpMenu(int item);
  // Run once when the window has opened: the advertisement of the document
  // fetched at the end of the creation, if it has one.
  void CheckAdvertisement();

  // The action area.
  std::string ActionText() const;
  void SetActionText(std::string_view text);
  // Puts a line (ending with CR LF) at the very end and scrolls to it.
  void AppendActionLine(std::string_view line);
  void OpenScript();
  // Opens this file as "打开脚本" does once its dialog has chosen it (a file
  // dropped on the window too).
  void OpenScriptFile(const std::string& path);
  void SaveScript();
  void ClearScript();
  // Whether the area holds work no file holds: it changed since it was
  // last opened or saved (what opening and clearing ask about).
  bool ActionAreaChanged() const;

  // The target list.
  const std::vector<TargetRow>& TargetRows() const { return rows_; }
  // The rows selected in the list (Shift and Ctrl select several), 0-based
  // and ascending: what every command on selected rows acts on.
  std::vector<int> SelectedRows() const;
  void FindWindowsByKeyword();
  void AddPickedWindow(int64_t window);
  // Each of these acts on every selected row.
  void DeleteSelectedRow();
  void HideSelectedWindow();
  void ShowSelectedWindow();
  // "定位": a frame flashes a few times over each selected row's window,
  // which stays where it is, in front or behind; see LocateFrames.
  void LocateSelectedWindows();
  const LocateFrames& Locating() const { return locateFrames_; }
  // Asks first when any row holds values.
  void ClearWindowList();
  void HideAllWindows();
  void ShowAllWindows();
  // Every window that hiding moved off the screen back where it was, rows
  // deleted since included; nothing is activated. For the program's end.
  void ShowHiddenWindows();
  // Each row's own values: edited in place (a double click on the row's
  // "参数" cell, or F2), read from and written to a tab-separated text file.
  // A double click on any other cell of a row locates its window.
  void EditRowValues(int row);
  void ImportValues();
  void ExportValues();
  // The in-place editor of a row's values, while it is open.
  HWND ValuesEditor() const { return valuesEditor_; }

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

  // The hotkey boxes and the schedule strip.
  const HotkeyBoxes& Hotkeys() const { return *hotkeyBoxes_; }
  // What a hotkey box says beside itself, and which box; empty and null
  // when none says anything.
  const std::string& HotkeyNoteText() const { return hotkeyNote_.Text(); }
  HWND HotkeyNoteBox() const { return hotkeyNote_.Box(); }
  bool ScheduleTicking() const { return schedule_ && schedule_->Ticking(); }

  // The tray.
  void MinimiseToTray();
  // kind: 1 left button released, 2 left double click, 3 right button or
  // context menu; 1 and 2 bring the window back.
  void RestoreFromTray(int kind);
  bool TrayIconShown() const { return tray_.Shown(); }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnDestroyed() override;

 private:
  // TargetList, read by the run on this thread.
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string IdText(int row) const override { return rows_[row - 1].id; }
  std::string HandleText(int row) const override { return rows_[row - 1].handle; }
  std::string TitleText(int row) const override { return rows_[row - 1].title; }
  WindowValues Values(int row) const override { return rows_[row - 1].values; }
  std::shared_ptr<AutomationPort> Automation(int number) override;
  // ScriptArea.
  std::string Text() const override { return ActionText(); }
  void SetText(const std::string& text) override { TidyActionText(text); }
  // RunMessages.
  void Show(RunMessage message) override;
  void ShowScriptErrors(const std::string& text) override { ShowMessage(text, kScriptErrorsTitle, MB_ICONERROR); }
  bool ConfirmStart(const std::string& question) override { return hooks_.confirmStart(question); }
  // The tray icon's balloon, the icon added for it when it is not shown.
  void ShowTrayNotice(const std::string& text);

  void OnCreate();
  void OnCommand(int id, int code, HWND control);
  LRESULT OnNotify(const NMHDR& header);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void OnTrayEvent(UINT mouseMessage);
  void PopUpTrayMenu();
  void LayOut(int dpi);
  void FitClientArea();
  void ShowMessage(const std::string& text, const std::string& caption, UINT icon);
  // Brings the window up from wherever it is (the tray, minimised, behind
  // others): a second start of the program asks for it.
  void BringToFront();
  LinkOpener& Opener() const;
  void ApplyStartDocument();

  // Script area.
  void OnActionAreaChanged();
  // The run start's tidied text: an area as opened or saved stays so.
  void TidyActionText(const std::string& text);
  void RestoreKeptScript();
  void SaveKeptScript();
  // The kept files are written kKeepDelayMs after a change of the area,
  // the keyword or the loop controls.
  void KeepSoon();
  void KeepNow();
  KeptControls CurrentKeptControls() const;
  // The script area's timers; false for another timer.
  bool OnScriptAreaTimer(UINT_PTR id);
  // Files dropped on the window open as "打开脚本" opens them, from
  // Explorer too while the program runs elevated.
  void AcceptDroppedScripts();
  void OnDropFiles(HDROP drop);
  static LRESULT CALLBACK ActionAreaProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void PopUpScriptMenu(POINT screen);

  // Target list.
  void ShowTargetRows();
  // The one row a command for a single row acts on: of the selected rows
  // the one last clicked or moved to; -1 when none is selected.
  int SelectedRow() const;
  int64_t RowWindow(int row) const;
  void LocateWindows(const std::vector<int>& rows);
  // Enter in "编辑框_窗口关键字"; true when the key was taken.
  bool OnKeywordKey(UINT msg, WPARAM key);
  static LRESULT CALLBACK KeywordEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  // Row values.
  bool OnTargetListNotify(const NMHDR& header);
  void PopUpTargetMenu(POINT screen);
  void CloseValuesEditor(bool keep);
  static LRESULT CALLBACK ValuesEditorProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  // Hotkeys, their settings file and the schedule strip.
  void SetUpHotkeysAndSchedule();
  void ReleaseHotkeysAndSchedule();
  HotkeyIds CurrentHotkeyIds() const;
  void OnHotkey(int id);
  void SaveHotkeySettings();
  void ShowHotkeyTexts();
  // Every way out of the window (close box, "退出", the exit hotkey, the
  // end of the session): the program's one way out.
  void RequestClose();
  void StartScheduledRun();
  void ToggleScheduleStrip();
  bool OnMouseWheel(WPARAM wParam, LPARAM lParam);

  // Run log. Shown at most every kLogRefreshMs: workers add rows all the
  // time, and a window busy redrawing its list is late to answer.
  void RequestLogRows();
  void ShowLogRows();
  void FillLogCell(NMLVDISPINFOW& info);
  void OnLoopControlsChanged();

  RunLog& log_;
  MainWindowHooks hooks_;
  ControlSet controls_;
  FontCache fonts_;
  OwnedMenu menuBar_;  // owned only until the window holds it
  int dpi_ = 96;
  bool scheduleStripOpen_ = false;  // the window grown by the strip's height
  UINT taskbarCreated_ = 0;

  std::atomic<HWND> notifyTarget_{nullptr};
  Notifier notifier_;
  MainWindowControls snapshot_;
  WorkerThreadTable threads_;
  RunEnding ending_;  // raised once, when the program ends
  // What workers could not do, shown as one tray notice at a time.
  PendingNotices notices_{[this] { notifier_.Notify(kTopicRunNotice); }};
  RunControl run_;

  std::vector<TargetRow> rows_;
  HiddenWindows hidden_;
  // One object per row after a search; rows added later get a fresh object
  // when their worker starts.
  std::vector<std::shared_ptr<AutomationPort>> automation_;

  size_t logRowsShown_ = 0;
  uint64_t logFirstShown_ = 0;  // the sequence number of the first row shown
  uint64_t logShownAt_ = 0;     // GetTickCount64 of the last showing
  OwnedTimer logTimer_;
  static constexpr UINT_PTR kLogTimer = 3;
  static constexpr UINT kLogRefreshMs = 200;
  std::wstring logCellText_;  // the text a list view cell points at

  HWND valuesEditor_ = nullptr;  // a child of the list while a row's values are edited
  int valuesEditorRow_ = -1;
  std::string valuesEditorHandle_;  // the row's window, to find it again
  std::string lastValuesName_;

  CrosshairPicker picker_;
  LocateFrames locateFrames_;

  TrayIcon tray_;
  bool swallowTrayUp_ = false;
  std::string lastScriptName_;  // the file dialog's name for the next time
  // The action area as last opened from or saved to a file: anything else
  // in it is unsaved work that opening and clearing ask about.
  std::string savedScript_;
  std::unique_ptr<KeptScriptFiles> kept_;
  OwnedTimer keepTimer_;
  OwnedTimer keptNoticeTimer_;
  std::string keptNotice_;        // told once the window has opened
  bool keepFailureTold_ = false;  // until a write succeeds again
  static constexpr UINT_PTR kKeepTimer = 20;
  static constexpr UINT_PTR kKeptNoticeTimer = 21;
  bool closing_ = false;

  static constexpr UINT_PTR kScheduleTimer = 2;
  std::unique_ptr<SystemHotkeys> hotkeyRegistration_;
  std::unique_ptr<HotkeyBoxes> hotkeyBoxes_;
  NoteBalloon hotkeyNote_{kPromptTitle};  // a refused key, beside its box
  std::unique_ptr<ScheduleStrip> schedule_;
  // Fetched once at the end of the creation for the caption suffix and the
  // advertisement check: a second fetch would double the wait when no
  // server answers.
  InfoDocument startDocument_;
  // Last: the editors append to the action area, so they go first.
  EditorSet editors_{[this](std::string_view line) { AppendActionLine(line); }};
  RecorderWindow recorder_{editors_.Hooks()};
};

}  // namespace vorrel

// The target window list, the page "多线程窗口": its rows (found by keyword,
// picked with the crosshair, deleted, cleared), the windows listed there
// hidden, shown and located, each row's own values (edited in place, read
// from and written to a values file) and the automation object of each row.
// The run reads it as its TargetList.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation_port.h"
#include "engine/row_state.h"
#include "engine/row_words.h"
#include "engine/run_control.h"
#include "targets/hidden_windows.h"
#include "targets/target_rows.h"
#include "ui/kit/control_set_win32.h"
#include "ui/kit/crosshair_win32.h"
#include "ui/kit/owned_win32.h"
#include "ui/main_window/locate_frames_win32.h"
#include "ui/main_window/main_window_hooks_win32.h"
#include "ui/main_window/main_window_ports_win32.h"
#include "ui/main_window/values_cell_editor_win32.h"

namespace vorrel {

class TargetListView : public TargetList {
 public:
  // `controls` are the main window's; they exist once Attach is called.
  TargetListView(const ControlSet& controls, const MainWindowHooks& hooks, const MainWindowPorts& ports);

  // The controls exist on `window`: the keyword box and the picker listen.
  void Attach(HWND window);

  const std::vector<TargetRow>& Rows() const { return rows_; }
  // The rows selected in the list (Shift and Ctrl select several), 0-based
  // and ascending: what every command on selected rows acts on.
  std::vector<int> SelectedRows() const;
  // The same as the run numbers rows, from 1: what the per-row run
  // commands ("暂停所选"...) act on.
  std::vector<int> SelectedRowNumbers() const;
  // The one row a command for a single row acts on: of the selected rows
  // the one last clicked or moved to; -1 when none is selected.
  int SelectedRow() const;

  // "根据关键字查找窗口标识符" (and Enter in the keyword box).
  void FindWindowsByKeyword();
  // The crosshair let go over `window`.
  void AddPickedWindow(int64_t window);
  // Each of these acts on every selected row.
  void DeleteSelectedRows();
  void HideSelectedWindows();
  void ShowSelectedWindows();
  // "定位": a frame flashes a few times over each selected row's window,
  // which stays where it is, in front or behind; see LocateFrames.
  void LocateSelectedWindows();
  const LocateFrames& Locating() const { return locateFrames_; }
  // Asks first when any row holds values.
  void ClearList();
  void HideAllWindows();
  void ShowAllWindows();
  // Every window that hiding moved off the screen back where it was, rows
  // deleted since included; nothing is activated. For the program's end.
  void ShowHiddenWindows();

  // Each row's own values: edited in place (a double click on the row's
  // "参数" cell, or F2), read from and written to a tab-separated text file.
  // A double click on any other cell of a row locates its window.
  void EditRowValues(int row);
  void EditSelectedRowValues() { EditRowValues(SelectedRow()); }
  void ImportValues();
  void ExportValues();
  // "参数…": the values' items of the list's right-click menu, below the
  // button.
  void PopUpValuesMenuBelowButton();
  // The in-place editor of a row's values, while it is open.
  HWND ValuesEditor() const { return valuesEditor_.Editor(); }

  // The notifications of the list and of its header; false for those of
  // other controls.
  bool OnNotify(const NMHDR& header);

  // What each window of a run is doing, in the columns "状态", "次数" and
  // "当前行": read from `states` (which the run's workers write) on this
  // thread, at most every kRowCellsRefreshMs, only the cells that changed
  // redrawn. Reading goes on while any row's worker is live and stops at
  // the first read after that finds nothing changed; RequestStates starts
  // it again (the run log's rows, which every start and end writes, ask).
  void WatchStates(const RowStates& states) { states_ = &states; }
  void RequestStates();
  // False for another timer.
  bool OnTimer(UINT_PTR id);

  // TargetList, read by the run on this thread.
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string IdText(int row) const override { return rows_[row - 1].id; }
  std::string HandleText(int row) const override { return rows_[row - 1].handle; }
  std::string TitleText(int row) const override { return rows_[row - 1].title; }
  WindowValues Values(int row) const override { return rows_[row - 1].values; }
  std::shared_ptr<AutomationPort> Automation(int number) override;

 private:
  void ShowRows();
  // Reads the records once and shows what changed; whether reading must go
  // on (a live row, or something changed).
  bool ShowStates();
  void SetStateCells(int row, const RowCells& cells, unsigned which);
  int64_t RowWindow(int row) const;
  void LocateWindows(const std::vector<int>& rows);
  // The values' items; with `withRunItems` (the list's own right click)
  // also the run commands of the selected rows.
  void PopUpMenu(POINT screen, bool withRunItems);
  void ShowMessage(const std::string& text, UINT icon) const;
  void KeepValues(int row, const std::string& handle, const WindowValues& values);
  static LRESULT CALLBACK KeywordEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  const ControlSet& controls_;
  const MainWindowHooks& hooks_;
  const MainWindowPorts& ports_;
  HWND window_ = nullptr;

  std::vector<TargetRow> rows_;
  HiddenWindows hidden_;
  // One object per row after a search; rows added later get a fresh object
  // when their worker starts.
  std::vector<std::shared_ptr<AutomationPort>> automation_;
  CrosshairPicker picker_;
  LocateFrames locateFrames_;
  ValuesCellEditor valuesEditor_;
  std::string lastValuesName_;  // the file dialog's name for the next time

  const RowStates* states_ = nullptr;
  RowCellsReader cells_;
  OwnedTimer statesTimer_;
};

}  // namespace vorrel

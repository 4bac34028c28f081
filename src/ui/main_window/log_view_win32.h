// The run log on the main window: a virtual list over the log store, which
// learns of new rows by notification and shows them at most every
// kLogRefreshMs (workers add rows all the time, and a window busy redrawing
// its list is late to answer). A double click clears the log. The choice
// beside it shows every window's rows ("全部") or one window's only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/run_log.h"
#include "engine/run_log_view.h"
#include "targets/target_rows.h"
#include "ui/kit/owned_win32.h"

namespace vorrel {

class LogView {
 public:
  explicit LogView(RunLog& log) : log_(log) {}
  LogView(const LogView&) = delete;
  LogView& operator=(const LogView&) = delete;

  // The list `list` of `window` shows the log from now on; `window` gets
  // the view's timer (kLogTimer). `filter` is the drop-down list of whose
  // rows show.
  void Attach(HWND window, HWND list, HWND filter);
  // The log has new rows: they show now, or when kLogRefreshMs have passed
  // since the last showing.
  void RequestRows();
  void ShowRows();
  // "清空日志", and a double click on the list.
  void Clear() { log_.Clear(); }

  // The filter is about to drop down: it offers "全部" and each window of
  // `rows` (LogFilterChoices), the choice in force kept.
  void OfferWindows(const std::vector<TargetRow>& rows);
  // The filter's choice changed: the list shows its rows.
  void OnFilterPicked();
  // Only the rows about `window` show (the filter says so too); 0: every row.
  void ShowRowsOf(int64_t window);
  int64_t ShownWindow() const { return view_ ? view_->Window() : 0; }

  // The list's notifications; false for those the view does not take.
  bool OnNotify(const NMHDR& header);
  // False for another timer.
  bool OnTimer(UINT_PTR id);

 private:
  void FillCell(NMLVDISPINFOW& info);
  void SelectChoice(int64_t window);

  static constexpr UINT kLogRefreshMs = 200;

  RunLog& log_;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  HWND filter_ = nullptr;
  std::optional<RunLogWindowView> view_;  // one window's rows; none: all
  size_t rowsShown_ = 0;
  uint64_t firstShown_ = 0;  // the sequence number of the first row shown (all rows)
  uint64_t shownAt_ = 0;     // GetTickCount64 of the last showing
  OwnedTimer timer_;
  std::wstring cellText_;  // the text a list view cell points at
};

}  // namespace vorrel

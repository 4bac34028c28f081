// The run log on the main window: a virtual list over the log store, which
// learns of new rows by notification and shows them at most every
// kLogRefreshMs (workers add rows all the time, and a window busy redrawing
// its list is late to answer). A double click clears the log.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <string>

#include "engine/run_log.h"
#include "ui/kit/owned_win32.h"

namespace vorrel {

class LogView {
 public:
  explicit LogView(RunLog& log) : log_(log) {}
  LogView(const LogView&) = delete;
  LogView& operator=(const LogView&) = delete;

  // The list `list` of `window` shows the log from now on; `window` gets
  // the view's timer (kLogTimer).
  void Attach(HWND window, HWND list);
  // The log has new rows: they show now, or when kLogRefreshMs have passed
  // since the last showing.
  void RequestRows();
  void ShowRows();
  // "清空日志", and a double click on the list.
  void Clear() { log_.Clear(); }

  // The list's notifications; false for those the view does not take.
  bool OnNotify(const NMHDR& header);
  // False for another timer.
  bool OnTimer(UINT_PTR id);

 private:
  void FillCell(NMLVDISPINFOW& info);

  static constexpr UINT kLogRefreshMs = 200;

  RunLog& log_;
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  size_t rowsShown_ = 0;
  uint64_t firstShown_ = 0;  // the sequence number of the first row shown
  uint64_t shownAt_ = 0;     // GetTickCount64 of the last showing
  OwnedTimer timer_;
  std::wstring cellText_;  // the text a list view cell points at
};

}  // namespace vorrel

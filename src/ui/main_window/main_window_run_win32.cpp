// The run buttons' controls as workers see them, and the run log view: a
// virtual list over the log store that learns of new rows by notification.
#include <windows.h>

#include <commctrl.h>

#include "base/wide_win32.h"
#include "engine/wait_port.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel {
namespace {

// Whether any part of `row` shows between the list's header and its bottom.
bool RowInView(HWND list, int row) {
  RECT item{};
  if (!ListView_GetItemRect(list, row, &item, LVIR_BOUNDS)) return false;
  RECT client{};
  GetClientRect(list, &client);
  RECT header{};
  if (HWND h = ListView_GetHeader(list); h && IsWindowVisible(h)) GetClientRect(h, &header);
  return item.bottom > header.bottom && item.top < client.bottom;
}

}  // namespace

void MainWindow::OnLoopControlsChanged() {
  snapshot_.SetLoopCountText(WindowText(controls_[kLoopCountEdit]));
  snapshot_.SetEndless(SendMessageW(controls_[kEndlessCheck], BM_GETCHECK, 0, 0) == BST_CHECKED);
}

int MainWindow::StopForExit() {
  // Hidden first: while the workers are waited for, this thread serves its
  // messages, and a click on "开始" must not find the window.
  ShowWindow(Handle(), SW_HIDE);
  // The process ends without destroying the window, so the icon would stay
  // in the notification area until the mouse passes over it.
  tray_.Remove();
  return StopWorkersForExit(threads_, ending_, SystemWaitPort());
}

void MainWindow::RequestLogRows() {
  if (logTimer_.Running()) return;  // the rows show when it fires
  const uint64_t since = GetTickCount64() - logShownAt_;
  if (since >= kLogRefreshMs) {
    ShowLogRows();
  } else {
    logTimer_.Start(Handle(), kLogTimer, static_cast<UINT>(kLogRefreshMs - since));
  }
}

void MainWindow::ShowLogRows() {
  HWND list = controls_[kLogList];
  uint64_t first = 0;
  const size_t rows = log_.Size(first);
  // The user who scrolled up to read keeps his place; while the last row
  // shows, even in part (a row clicked or moved to with the keys may leave
  // it at the bottom edge), the newest row stays in view.
  const bool followEnd = logRowsShown_ == 0 || RowInView(list, static_cast<int>(logRowsShown_ - 1));
  ListView_SetItemCountEx(list, static_cast<int>(rows), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  // Rows shown may have changed under their places (a clear, or old rows
  // dropped at the top): then everything shown is redrawn. Rows only added
  // at the end need no redraw but where they come into view.
  if (first != logFirstShown_ || rows < logRowsShown_) InvalidateRect(list, nullptr, FALSE);
  logRowsShown_ = rows;
  logFirstShown_ = first;
  logShownAt_ = GetTickCount64();
  if (followEnd && rows > 0) ListView_EnsureVisible(list, static_cast<int>(rows - 1), FALSE);
}

void MainWindow::FillLogCell(NMLVDISPINFOW& info) {
  if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0) return;
  RunLogRow row;
  // The log may have shrunk since the list was told its size.
  if (info.item.iItem < 0 || !log_.Row(static_cast<size_t>(info.item.iItem), row)) {
    info.item.pszText[0] = L'\0';
    return;
  }
  logCellText_ = Widen(info.item.iSubItem == 0 ? row.timeText : row.message);
  lstrcpynW(info.item.pszText, logCellText_.c_str(), info.item.cchTextMax);
}

}  // namespace vorrel

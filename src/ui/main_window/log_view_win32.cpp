#include "ui/main_window/log_view_win32.h"

#include "base/wide_win32.h"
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

void LogView::Attach(HWND window, HWND list) {
  window_ = window;
  list_ = list;
}

void LogView::RequestRows() {
  if (timer_.Running()) return;  // the rows show when it fires
  const uint64_t since = GetTickCount64() - shownAt_;
  if (since >= kLogRefreshMs) {
    ShowRows();
  } else {
    timer_.Start(window_, kLogTimer, static_cast<UINT>(kLogRefreshMs - since));
  }
}

void LogView::ShowRows() {
  uint64_t first = 0;
  const size_t rows = log_.Size(first);
  // The user who scrolled up to read keeps his place; while the last row
  // shows, even in part (a row clicked or moved to with the keys may leave
  // it at the bottom edge), the newest row stays in view.
  const bool followEnd = rowsShown_ == 0 || RowInView(list_, static_cast<int>(rowsShown_ - 1));
  ListView_SetItemCountEx(list_, static_cast<int>(rows), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
  // Rows shown may have changed under their places (a clear, or old rows
  // dropped at the top): then everything shown is redrawn. Rows only added
  // at the end need no redraw but where they come into view.
  if (first != firstShown_ || rows < rowsShown_) InvalidateRect(list_, nullptr, FALSE);
  rowsShown_ = rows;
  firstShown_ = first;
  shownAt_ = GetTickCount64();
  if (followEnd && rows > 0) ListView_EnsureVisible(list_, static_cast<int>(rows - 1), FALSE);
}

bool LogView::OnNotify(const NMHDR& header) {
  switch (header.code) {
    case LVN_GETDISPINFOW: FillCell(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))); return true;
    case NM_DBLCLK: Clear(); return true;
    default: return false;
  }
}

bool LogView::OnTimer(UINT_PTR id) {
  if (id != kLogTimer) return false;
  timer_.Stop();
  ShowRows();
  return true;
}

void LogView::FillCell(NMLVDISPINFOW& info) {
  if (!(info.item.mask & LVIF_TEXT) || info.item.cchTextMax <= 0) return;
  RunLogRow row;
  // The log may have shrunk since the list was told its size.
  if (info.item.iItem < 0 || !log_.Row(static_cast<size_t>(info.item.iItem), row)) {
    info.item.pszText[0] = L'\0';
    return;
  }
  cellText_ = Widen(info.item.iSubItem == 0 ? row.timeText : row.message);
  lstrcpynW(info.item.pszText, cellText_.c_str(), info.item.cchTextMax);
}

}  // namespace vorrel

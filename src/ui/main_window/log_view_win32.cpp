#include "ui/main_window/log_view_win32.h"

#include <algorithm>

#include "base/wide_win32.h"
#include "ui/kit/dpi_win32.h"
#include "ui/main_window/log_filter.h"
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

void LogView::Attach(HWND window, HWND list, HWND filter) {
  window_ = window;
  list_ = list;
  filter_ = filter;
  OfferWindows({});
}

void LogView::OfferWindows(const std::vector<TargetRow>& rows) {
  if (!filter_) return;
  const int64_t shown = ShownWindow();
  SendMessageW(filter_, CB_RESETCONTENT, 0, 0);
  int widest = 0;
  HDC dc = GetDC(filter_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(filter_, WM_GETFONT, 0, 0)));
  for (const LogFilterChoice& choice : LogFilterChoices(rows, shown)) {
    const std::wstring text = Widen(choice.text);
    const LRESULT at = SendMessageW(filter_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at < 0) continue;
    SendMessageW(filter_, CB_SETITEMDATA, at, static_cast<LPARAM>(choice.window));
    SIZE size{};
    if (GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size))
      widest = std::max(widest, static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(filter_, dc);
  // The choices drop down as wide as the longest (a title may be long),
  // within the screen's width.
  const int margin = Scale(12, WindowDpi(filter_)) + GetSystemMetrics(SM_CXVSCROLL);
  SendMessageW(filter_, CB_SETDROPPEDWIDTH, std::min(widest + margin, GetSystemMetrics(SM_CXSCREEN) / 2), 0);
  SelectChoice(shown);
}

void LogView::SelectChoice(int64_t window) {
  const LRESULT count = SendMessageW(filter_, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (static_cast<int64_t>(SendMessageW(filter_, CB_GETITEMDATA, i, 0)) == window) {
      SendMessageW(filter_, CB_SETCURSEL, i, 0);
      return;
    }
  }
}

void LogView::OnFilterPicked() {
  const LRESULT at = SendMessageW(filter_, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  ShowRowsOf(static_cast<int64_t>(SendMessageW(filter_, CB_GETITEMDATA, at, 0)));
}

void LogView::ShowRowsOf(int64_t window) {
  if (window == ShownWindow()) return;
  view_.reset();
  if (window != 0) view_.emplace(log_, window);
  if (filter_ && (window == 0 || SendMessageW(filter_, CB_GETCOUNT, 0, 0) > 0)) SelectChoice(window);
  // Shown afresh, the newest row in view.
  rowsShown_ = 0;
  ListView_SetItemCountEx(list_, 0, LVSICF_NOSCROLL);
  InvalidateRect(list_, nullptr, FALSE);
  ShowRows();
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
  size_t rows = 0;
  if (view_) {
    // Rows that left the front of one window's view (dropped, a clear)
    // move the others up, as a changed first row does below.
    first = view_->Refresh() ? firstShown_ + 1 : firstShown_;
    rows = view_->Size();
  } else {
    rows = log_.Size(first);
  }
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
  const size_t index = static_cast<size_t>(info.item.iItem);
  if (info.item.iItem < 0 || !(view_ ? view_->Row(index, row) : log_.Row(index, row))) {
    info.item.pszText[0] = L'\0';
    return;
  }
  cellText_ = Widen(info.item.iSubItem == 0 ? row.timeText : row.message);
  lstrcpynW(info.item.pszText, cellText_.c_str(), info.item.cchTextMax);
}

}  // namespace vorrel

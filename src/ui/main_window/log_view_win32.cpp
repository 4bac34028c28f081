#include "ui/main_window/log_view_win32.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/wide_win32.h"
#include "ui/editors/editor_lines.h"
#include "ui/kit/dpi_win32.h"
#include "ui/main_window/log_filter.h"
#include "ui/main_window/log_rows_text.h"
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
    case NM_RCLICK: {
      POINT at;
      GetCursorPos(&at);
      PopUpMenu(at);
      return true;
    }
    case LVN_KEYDOWN: {
      const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
      if (GetKeyState(VK_CONTROL) >= 0) return false;
      if (key.wVKey == 'C') CopySelected();
      if (key.wVKey == 'A') ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
      return key.wVKey == 'C' || key.wVKey == 'A';
    }
    default: return false;
  }
}

// Through the filter when one window's rows are shown: the list's rows are
// then the view's, not the log's.
bool LogView::ShownRow(int item, RunLogRow& row) const {
  if (item < 0) return false;
  const size_t index = static_cast<size_t>(item);
  return view_ ? view_->Row(index, row) : log_.Row(index, row);
}

std::vector<RunLogRow> LogView::SelectedRows() const {
  std::vector<RunLogRow> rows;
  RunLogRow row;
  for (int item = ListView_GetNextItem(list_, -1, LVNI_SELECTED); item >= 0;
       item = ListView_GetNextItem(list_, item, LVNI_SELECTED)) {
    if (ShownRow(item, row)) rows.push_back(row);
  }
  return rows;
}

bool LogView::CopySelected() const {
  const std::vector<RunLogRow> rows = SelectedRows();
  if (rows.empty()) return false;
  const std::wstring text = Widen(LogRowsText(rows));
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (!OpenClipboard(window_)) return false;
  EmptyClipboard();
  bool placed = false;
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* at = GlobalLock(memory)) {
      memcpy(at, text.c_str(), bytes);
      GlobalUnlock(memory);
      placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!placed) GlobalFree(memory);  // the clipboard owns it only once placed
  }
  CloseClipboard();
  return placed;
}

void LogView::SaveToFile() {
  std::vector<RunLogRow> rows;
  RunLogRow row;
  for (int item = 0, count = ListView_GetItemCount(list_); item < count; ++item) {
    if (ShownRow(item, row)) rows.push_back(row);
  }
  std::string path = lastSaveName_;
  if (!hooks_.askLogFile(window_, path)) return;
  lastSaveName_ = path;
  std::string error;
  if (!WriteWholeFile(path, LogFileBytes(rows), error)) {
    hooks_.showMessage("日志没有保存：" + path + "\r\n" + error, std::string(kPromptTitle), MB_ICONERROR);
  }
}

void LogView::PopUpMenu(POINT screen) const {
  HMENU menu = CreatePopupMenu();
  const bool anySelected = ListView_GetSelectedCount(list_) > 0;
  for (const MenuRow& item : LogMenu()) {
    const UINT flags = MF_STRING | (item.id == kCopyLogItem && !anySelected ? MF_GRAYED : 0);
    AppendMenuW(menu, flags, item.id, Widen(item.text).c_str());
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
  DestroyMenu(menu);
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
  if (!ShownRow(info.item.iItem, row)) {
    info.item.pszText[0] = L'\0';
    return;
  }
  cellText_ = Widen(info.item.iSubItem == 0 ? row.timeText : row.message);
  lstrcpynW(info.item.pszText, cellText_.c_str(), info.item.cchTextMax);
}

}  // namespace vorrel

#include "ui/kit/control_set_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "ui/kit/dpi_win32.h"

namespace vorrel {
namespace {

struct ClassAndStyle {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

ClassAndStyle WindowClassOf(const LayoutRow& row) {
  const DWORD base = WS_CHILD;
  switch (row.kind) {
    case ControlKind::kTab:
      // Lies below the controls of its pages and does not paint over them.
      return {WC_TABCONTROLW, base | WS_CLIPSIBLINGS | WS_TABSTOP, 0};
    case ControlKind::kGroup:
      return {L"BUTTON", base | WS_CLIPSIBLINGS | BS_GROUPBOX, 0};
    case ControlKind::kButton:
      return {L"BUTTON", base | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::kCheckBox:
      return {L"BUTTON", base | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
    case ControlKind::kLabel: {
      DWORD style = base | SS_NOPREFIX | ((row.flags & kCentred) ? SS_CENTER : SS_LEFT);
      if (row.flags & kNotifyClicks) style |= SS_NOTIFY;
      if (row.flags & kLevel) style |= SS_CENTERIMAGE;
      return {L"STATIC", style, 0};
    }
    case ControlKind::kEdit: {
      DWORD style = base | WS_TABSTOP | ES_AUTOHSCROLL;
      if (row.flags & kNumberOnly) style |= ES_NUMBER;
      return {L"EDIT", style, WS_EX_CLIENTEDGE};
    }
    case ControlKind::kMemo:
      return {L"EDIT", base | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                           ES_WANTRETURN | ES_NOHIDESEL,
              WS_EX_CLIENTEDGE};
    case ControlKind::kHotkeyBox:
      return {L"EDIT", base | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::kReport: {
      DWORD style = base | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
      if (row.flags & kVirtualList) style |= LVS_OWNERDATA;
      if ((row.flags & kFullRowSelect) && !(row.flags & kManyRows)) style |= LVS_SINGLESEL;
      return {WC_LISTVIEWW, style, WS_EX_CLIENTEDGE};
    }
    case ControlKind::kPicture:
      return {L"STATIC", base | SS_ICON | SS_CENTERIMAGE | SS_NOTIFY, 0};
    case ControlKind::kRadio:
      return {L"BUTTON", base | WS_TABSTOP | BS_AUTORADIOBUTTON, 0};
    case ControlKind::kTextView:
      return {L"EDIT", base | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, WS_EX_CLIENTEDGE};
    case ControlKind::kComboList: return {WC_COMBOBOXW, base | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::kPage:
      break;
  }
  return {L"STATIC", base, 0};
}

constexpr int kComboDropRows = 10;

bool SitsBelowOthers(const LayoutRow& row) {
  return row.kind == ControlKind::kTab || row.kind == ControlKind::kGroup;
}

}  // namespace

bool ControlSet::Create(HWND owner, LayoutTable table, std::span<const LayoutColumn> columns) {
  owner_ = owner;
  table_ = table;
  columns_ = columns;
  int lastId = 0;
  firstId_ = table.empty() ? 0 : table.front().id;
  for (const LayoutRow& row : table) {
    firstId_ = std::min(firstId_, row.id);
    lastId = std::max(lastId, row.id);
  }
  handles_.assign(table.empty() ? 0 : lastId - firstId_ + 1, nullptr);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  bool allMade = true;
  for (const LayoutRow& row : table) {
    if (!IsWindowRow(row)) continue;
    const ClassAndStyle cs = WindowClassOf(row);
    const DWORD style = cs.style | ((row.flags & kGroupStart) ? WS_GROUP : 0);
    HWND control = CreateWindowExW(cs.exStyle, cs.className, Widen(row.text).c_str(), style, 0, 0, 0, 0, owner,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
    allMade = allMade && control != nullptr;
    handles_[row.id - firstId_] = control;
    if (!control) {
      const DWORD error = GetLastError();
      VORREL_TRACE_FAILED(("CreateWindowExW(" + std::string(row.name) + ")").c_str(), error);
      continue;
    }
    if (row.kind == ControlKind::kReport) {
      DWORD extended = LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES;
      if (row.flags & kFullRowSelect) extended |= LVS_EX_FULLROWSELECT;
      ListView_SetExtendedListViewStyle(control, extended);
      int index = 0;
      for (const LayoutColumn& column : columns) {
        if (column.list != row.id) continue;
        std::wstring title = Widen(column.title);
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH;
        lvc.pszText = title.data();
        lvc.cx = column.width;
        ListView_InsertColumn(control, index++, &lvc);
      }
    }
    if (row.kind == ControlKind::kGroup) SetWindowSubclass(control, GroupProc, 1, reinterpret_cast<DWORD_PTR>(this));
    if (row.kind == ControlKind::kTab) {
      int index = 0;
      for (const LayoutRow& page : table) {
        if (page.kind != ControlKind::kPage || page.parent != row.id || (page.flags & kNeverShown)) continue;
        std::wstring title = Widen(page.text);
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = title.data();
        item.lParam = page.id;
        TabCtrl_InsertItem(control, index++, &item);
      }
    }
  }
  // Z order: the controls in table order (which is also the order of the
  // Tab key), below them the group boxes, and the tab control at the bottom.
  for (int pass = 0; pass < 2; ++pass) {
    for (const LayoutRow& row : table) {
      HWND control = (*this)[row.id];
      if (!control || SitsBelowOthers(row) != (pass == 1)) continue;
      SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  for (const LayoutRow& row : table) {
    if (row.kind == ControlKind::kTab && (*this)[row.id]) {
      SetWindowPos((*this)[row.id], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  return allMade;
}

void ControlSet::ApplyLayout(int dpi, HFONT font) {
  int windows = 0;
  for (const LayoutRow& row : table_) windows += (*this)[row.id] != nullptr;
  HDWP batch = BeginDeferWindowPos(windows);
  for (const LayoutRow& row : table_) {
    HWND control = (*this)[row.id];
    if (!control) continue;
    Place place = Scale(PlaceInWindow(table_, row), dpi);
    // A drop-down list's window reaches below its closed box over the rows
    // it drops; the system sizes the box itself to the font.
    if (row.kind == ControlKind::kComboList) place.height *= kComboDropRows;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (batch) {
      batch = DeferWindowPos(batch, control, nullptr, place.left, place.top, place.width, place.height, flags);
    } else {
      SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height, flags);
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  if (batch) EndDeferWindowPos(batch);
  SizeComboBoxes(dpi);
  SizeColumns(dpi);
  TakePageColour();
  for (const LayoutRow& row : table_) {
    if ((*this)[row.id]) InvalidateRect((*this)[row.id], nullptr, TRUE);
  }
}

void ControlSet::SizeComboBoxes(int dpi) {
  for (const LayoutRow& row : table_) {
    HWND combo = (*this)[row.id];
    if (row.kind != ControlKind::kComboList || !combo) continue;
    // The closed box is as high as its font makes it; its field's height
    // is set so that the box is as high as its place, whatever the font.
    const int want = Scale(PlaceInWindow(table_, row), dpi).height;
    // The height asked and the height given differ by what the system
    // adds (Wine adds to what it is asked), so it is asked again by the
    // difference, a few times at most.
    LRESULT asked = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 3 && asked != CB_ERR; ++attempt) {
      RECT box{};
      GetWindowRect(combo, &box);
      const int off = want - (box.bottom - box.top);
      if (off == 0 || asked + off <= 0) break;
      asked += off;
      SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), asked);
    }
  }
}

void ControlSet::SizeColumns(int dpi) {
  for (const LayoutRow& row : table_) {
    HWND list = (*this)[row.id];
    if (row.kind != ControlKind::kReport || !list) continue;
    // The list's own measure of a text, plus the margins it draws around a
    // cell's text.
    const auto measure = [&](std::string_view text) {
      return text.empty() ? 0 : ListView_GetStringWidth(list, Widen(text).c_str()) + Scale(14, dpi);
    };
    std::vector<ColumnNeed> needs;
    for (const LayoutColumn& column : columns_) {
      if (column.list != row.id) continue;
      needs.push_back({Scale(column.width, dpi), std::max(measure(column.title), measure(column.widestText)),
                       column.givesWay});
    }
    // The room inside the list, its vertical scroll bar kept free: rows
    // added later bring the bar, and it must not push a column out.
    RECT inside{};
    GetClientRect(list, &inside);
    const bool barShown = (GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL) != 0;
    const int room = inside.right - (barShown ? 0 : VerticalScrollBarWidth(list));
    const std::vector<int> widths = FitColumnWidths(needs, room);
    for (size_t i = 0; i < widths.size(); ++i) ListView_SetColumnWidth(list, static_cast<int>(i), widths[i]);
  }
}

void ControlSet::TakePageColour() {
  // A themed tab control paints its pages in a colour of the theme, not in
  // the window colour: read it from the tab's own drawing.
  COLORREF colour = GetSysColor(COLOR_BTNFACE);
  for (const LayoutRow& row : table_) {
    HWND tab = (*this)[row.id];
    if (row.kind != ControlKind::kTab || !tab) continue;
    RECT r;
    GetClientRect(tab, &r);
    if (r.right <= 0 || r.bottom <= 0) break;
    HDC screen = GetDC(tab);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(tab, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF sampled = GetPixel(dc, r.right / 2, r.bottom - r.bottom / 8);
    if (sampled != CLR_INVALID) colour = sampled;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(tab, screen);
    break;
  }
  if (!pageBrush_ || colour != pageColour_) {
    pageColour_ = colour;
    pageBrush_.reset(CreateSolidBrush(colour));
  }
}

HBRUSH ControlSet::PageBackground(HWND control, HDC dc) const {
  const LayoutRow* row = RowOf(control);
  if (!row || !pageBrush_ || PageOf(table_, *row) == 0) return nullptr;
  if (row->kind != ControlKind::kLabel && row->kind != ControlKind::kCheckBox && row->kind != ControlKind::kGroup &&
      row->kind != ControlKind::kPicture) {
    return nullptr;
  }
  if (dc) SetBkColor(dc, pageColour_);
  return pageBrush_.get();
}

LRESULT CALLBACK ControlSet::GroupProc(HWND group, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  if (msg == WM_ERASEBKGND) {
    // A group box draws only its frame; the tab below does not paint under
    // it either, so the group fills its inside (its rows lie above it and
    // are clipped out).
    const auto* set = reinterpret_cast<const ControlSet*>(self);
    HBRUSH brush = set->PageBackground(group, nullptr);
    RECT r;
    GetClientRect(group, &r);
    FillRect(reinterpret_cast<HDC>(wParam), &r, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
  }
  if (msg == WM_NCDESTROY) RemoveWindowSubclass(group, GroupProc, 1);
  return DefSubclassProc(group, msg, wParam, lParam);
}

void ControlSet::ShowPage(int page) {
  // Hide first, then show, so no control of two pages is ever seen at once.
  for (const LayoutRow& row : table_) {
    HWND control = (*this)[row.id];
    const int on = PageOf(table_, row);
    if (control && on != 0 && on != page) ShowWindow(control, SW_HIDE);
  }
  for (const LayoutRow& row : table_) {
    HWND control = (*this)[row.id];
    const int on = PageOf(table_, row);
    if (control && (on == 0 || on == page)) ShowWindow(control, SW_SHOWNA);
  }
}

HWND ControlSet::operator[](int id) const {
  const int index = id - firstId_;
  return index >= 0 && index < static_cast<int>(handles_.size()) ? handles_[index] : nullptr;
}

HWND ControlSet::ByName(std::string_view name) const {
  const LayoutRow* row = FindRow(table_, name);
  return row ? (*this)[row->id] : nullptr;
}

const LayoutRow* ControlSet::RowOf(HWND control) const {
  return FindRow(table_, GetDlgCtrlID(control));
}

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(got > 0 ? got : 0);
  return Narrow(text);
}

void SetWindowTextUtf8(HWND window, std::string_view text) { SetWindowTextW(window, Widen(text).c_str()); }

}  // namespace vorrel

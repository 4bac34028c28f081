#include "ui/main_window/target_list_win32.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/integer_text.h"
#include "base/wide_win32.h"
#include "script/script_file.h"
#include "script/window_values_file.h"
#include "targets/window_locating.h"
#include "targets/window_utility.h"
#include "ui/kit/dpi_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel {
namespace {

constexpr const char* kNoticeCaption = "友情提示";

// The list's right-click menu items that act on the run of the selected
// rows, each with its key (with Ctrl, while the list has the focus).
struct RowRunItem {
  int id;
  const char* text;
  UINT key;
};
constexpr RowRunItem kRowRunItems[] = {
    {kPauseRowsItem, kPauseRowsCommand, 'P'},
    {kResumeRowsItem, kResumeRowsCommand, 'R'},
    {kStopRowsItem, kStopRowsCommand, 'T'},
    {kRestartRowsItem, kRestartRowsCommand, 'N'},
};

std::wstring MenuText(const RowRunItem& item) {
  return Widen(std::string(item.text) + "\tCtrl+" + static_cast<char>(item.key));
}

}  // namespace

TargetListView::TargetListView(const ControlSet& controls, const MainWindowHooks& hooks, const MainWindowPorts& ports)
    : controls_(controls),
      hooks_(hooks),
      ports_(ports),
      valuesEditor_([this](int row, const std::string& handle, const WindowValues& values) {
        KeepValues(row, handle, values);
      }) {}

void TargetListView::Attach(HWND window) {
  window_ = window;
  SetWindowSubclass(controls_[kKeywordEdit], KeywordEditProc, 1, reinterpret_cast<DWORD_PTR>(this));
  picker_.Attach(controls_[kPickerPicture], [this](POINT) { AddPickedWindow(ports_.windowUnderCursor()); });
}

void TargetListView::ShowMessage(const std::string& text, UINT icon) const {
  hooks_.showMessage(text, kNoticeCaption, icon);
}

void TargetListView::ShowRows() {
  HWND list = controls_[kTargetList];
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  for (size_t i = 0; i < rows_.size(); ++i) {
    for (int column = kColumnId; column <= kColumnValues; ++column) {
      std::wstring text = Widen(column == kColumnValues ? ValuesCellText(rows_[i].values) : Cell(rows_[i], column));
      if (column == kColumnId) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        item.pszText = text.data();
        ListView_InsertItem(list, &item);
      } else {
        ListView_SetItemText(list, static_cast<int>(i), column, text.data());
      }
    }
  }
  for (size_t i = 0; i < rows_.size(); ++i) {
    SetStateCells(static_cast<int>(i), cells_.Cells(RowWindow(static_cast<int>(i))),
                  RowCellsReader::kStateCell | RowCellsReader::kPassesCell | RowCellsReader::kLineCell);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SetWindowTextUtf8(controls_[kTargetCountLabel], RowCountText(rows_.size()));
}

void TargetListView::SetStateCells(int row, const RowCells& cells, unsigned which) {
  HWND list = controls_[kTargetList];
  const std::pair<unsigned, const std::string*> columns[] = {{RowCellsReader::kStateCell, &cells.state},
                                                             {RowCellsReader::kPassesCell, &cells.passes},
                                                             {RowCellsReader::kLineCell, &cells.line}};
  int column = kColumnState;
  for (const auto& [bit, text] : columns) {
    if (which & bit) {
      std::wstring wide = Widen(*text);
      ListView_SetItemText(list, row, column, wide.data());
    }
    ++column;
  }
}

void TargetListView::RequestStates() {
  if (!states_ || statesTimer_.Running() || !window_) return;
  if (ShowStates()) statesTimer_.Start(window_, kRowStatesTimer, kRowCellsRefreshMs);
}

bool TargetListView::OnTimer(UINT_PTR id) {
  if (id != kRowStatesTimer) return false;
  if (!ShowStates()) statesTimer_.Stop();
  return true;
}

bool TargetListView::ShowStates() {
  const std::vector<RowCellsReader::Change> changes = cells_.Read(*states_);
  // A window may be listed in more than one row; each shows its cells.
  for (const RowCellsReader::Change& change : changes) {
    for (size_t i = 0; i < rows_.size(); ++i) {
      if (RowWindow(static_cast<int>(i)) == change.window)
        SetStateCells(static_cast<int>(i), change.cells, change.changed);
    }
  }
  bool live = false;
  for (int i = 0; i < RowStates::kRecords && !live; ++i) live = IsLive(states_->At(i).Phase());
  return live || !changes.empty();
}

std::vector<int> TargetListView::SelectedRows() const {
  std::vector<int> selected;
  HWND list = controls_[kTargetList];
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0 && row < static_cast<int>(rows_.size());
       row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
    selected.push_back(row);
  }
  return selected;
}

std::vector<int> TargetListView::SelectedRowNumbers() const {
  std::vector<int> numbers = SelectedRows();
  for (int& row : numbers) ++row;
  return numbers;
}

int TargetListView::SelectedRow() const {
  const std::vector<int> selected = SelectedRows();
  if (selected.empty()) return -1;
  // Of several, the one the user clicked or moved to last.
  const int focused = ListView_GetNextItem(controls_[kTargetList], -1, LVNI_FOCUSED);
  return std::find(selected.begin(), selected.end(), focused) != selected.end() ? focused : selected.front();
}

int64_t TargetListView::RowWindow(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? ReadInteger(rows_[row].handle) : 0;
}

std::shared_ptr<AutomationPort> TargetListView::Automation(int number) {
  return number >= 1 && number <= static_cast<int>(automation_.size()) ? automation_[number - 1] : nullptr;
}

void TargetListView::FindWindowsByKeyword() {
  const std::string keyword = WindowText(controls_[kKeywordEdit]);
  std::vector<TargetRow> found = RowsForKeyword(ports_.windowTree, keyword);
  rows_.insert(rows_.end(), found.begin(), found.end());
  RemoveDuplicateRows(rows_, kColumnHandle);
  RenumberRows(rows_);
  // One fresh object per row, so every row of the list has its own; a
  // worker still running keeps the object it holds.
  automation_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) automation_.push_back(ports_.newAutomation());
  ShowRows();
}

void TargetListView::AddPickedWindow(int64_t window) {
  const int64_t topLevel = ports_.placing.TopLevel(window);
  const std::optional<TargetRow> row = PickedRow(ports_.windowTree, window, topLevel);
  if (!row) return;
  rows_.push_back(*row);
  RemoveDuplicateRows(rows_, kColumnHandle);
  RenumberRows(rows_);
  ShowRows();
}

void TargetListView::DeleteSelectedRows() {
  const std::vector<int> selected = SelectedRows();
  // From the last, so the indexes still to go stay where they are.
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) rows_.erase(rows_.begin() + *row);
  RenumberRows(rows_);
  ShowRows();
}

void TargetListView::ClearList() {
  const bool anyValues = std::any_of(rows_.begin(), rows_.end(), [](const TargetRow& row) {
    return std::any_of(row.values.begin(), row.values.end(), [](const std::string& v) { return !v.empty(); });
  });
  // Values were typed or imported one by one, and may be passwords that the
  // user has nowhere else.
  constexpr char kQuestion[] = "列表中的窗口填有参数，清空后这些参数也会一起删除。\r\n确定要清空吗？";
  if (anyValues && !hooks_.askYesNo(kQuestion, kNoticeCaption)) return;
  rows_.clear();
  ShowRows();
}

void TargetListView::HideSelectedWindows() {
  for (int row : SelectedRows()) hidden_.Hide(ports_.placing, RowWindow(row));
}

void TargetListView::ShowSelectedWindows() {
  std::vector<int64_t> windows;
  for (int row : SelectedRows()) windows.push_back(RowWindow(row));
  hidden_.Show(ports_.placing, windows);
}

void TargetListView::LocateSelectedWindows() { LocateWindows(SelectedRows()); }

void TargetListView::LocateWindows(const std::vector<int>& rows) {
  std::vector<LocatedWindow> windows;
  for (int row : rows) windows.push_back(ports_.locate(RowWindow(row)));
  const LocatePlan plan = PlanLocate(windows, ports_.virtualScreen());
  locateFrames_.Flash(plan.frames, Scale(kLocateFrameThickness, WindowDpi(controls_[kTargetList])));
  if (!plan.message.empty()) ShowMessage(plan.message, MB_ICONEXCLAMATION);
}

void TargetListView::HideAllWindows() {
  for (size_t k = 0; k < rows_.size(); ++k) hidden_.Hide(ports_.placing, RowWindow(static_cast<int>(k)));
}

void TargetListView::ShowAllWindows() {
  std::vector<int64_t> listed;
  for (size_t k = 0; k < rows_.size(); ++k) listed.push_back(RowWindow(static_cast<int>(k)));
  hidden_.ShowAll(ports_.placing, listed);
}

void TargetListView::ShowHiddenWindows() { hidden_.RestoreAll(ports_.placing); }

LRESULT CALLBACK TargetListView::KeywordEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                 DWORD_PTR self) {
  switch (msg) {
    case WM_GETDLGCODE:
      // The program's dialog keys would take Enter away from the box.
      if (lParam && reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN) {
        return DefSubclassProc(edit, msg, wParam, lParam) | DLGC_WANTALLKEYS;
      }
      break;
    case WM_KEYDOWN:
    case WM_CHAR:
      // A character's code is the key's here: Enter types '\r', which
      // would only beep. Enter searches as the button does (through the
      // window's commands: not while the program is ending).
      if (wParam != VK_RETURN) break;
      if (msg == WM_KEYDOWN) {
        const auto* list = reinterpret_cast<const TargetListView*>(self);
        HWND button = list->controls_[kFindWindowsButton];
        SendMessageW(list->window_, WM_COMMAND, MAKEWPARAM(kFindWindowsButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
      }
      return 0;
    case WM_NCDESTROY: RemoveWindowSubclass(edit, KeywordEditProc, 1); break;
    default: break;
  }
  return DefSubclassProc(edit, msg, wParam, lParam);
}

bool TargetListView::OnNotify(const NMHDR& header) {
  // A column's edge dragged: the values editor would stay where the cell
  // was. (Windows' list passes the drag's beginning on, Wine's its end.)
  if (header.hwndFrom != controls_[kTargetList]) {
    const bool dragged = header.code == HDN_BEGINTRACKW || header.code == HDN_ENDTRACKW ||
                         header.code == HDN_DIVIDERDBLCLICKW;
    if (dragged && header.hwndFrom == ListView_GetHeader(controls_[kTargetList])) valuesEditor_.Close(true);
    return false;
  }
  switch (header.code) {
    case NM_DBLCLK: {
      // The cell under the pointer tells the two apart: the values cell is
      // edited, any other cell of the row locates the row's window.
      LVHITTESTINFO hit{};
      hit.pt = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
      if (ListView_SubItemHitTest(header.hwndFrom, &hit) < 0 || hit.iItem < 0) return true;
      if (hit.iSubItem == kColumnValues) {
        EditRowValues(hit.iItem);
      } else {
        LocateWindows({hit.iItem});
      }
      return true;
    }
    case LVN_KEYDOWN: {
      const WORD key = reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey;
      if (key == VK_F2) {
        EditSelectedRowValues();
        return true;
      }
      if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
      for (const RowRunItem& item : kRowRunItems) {
        // Through the window's commands, as the menu item goes (not while
        // the program is ending).
        if (item.key == key) {
          SendMessageW(window_, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
          return true;
        }
      }
      return false;
    }
    case NM_RCLICK: {
      POINT at;
      GetCursorPos(&at);
      PopUpMenu(at, true);
      return true;
    }
    case LVN_BEGINSCROLL:
      // The editor would stay where the row was.
      valuesEditor_.Close(true);
      return false;
    default: return false;
  }
}

void TargetListView::PopUpMenu(POINT screen, bool withRunItems) {
  HMENU menu = CreatePopupMenu();
  const UINT editFlags = MF_STRING | (SelectedRow() >= 0 ? 0 : MF_GRAYED);
  AppendMenuW(menu, editFlags, kEditValuesItem, L"编辑参数\tF2");
  AppendMenuW(menu, MF_STRING, kImportValuesItem, L"导入参数");
  AppendMenuW(menu, MF_STRING, kExportValuesItem, L"导出参数");
  if (withRunItems) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    const UINT rowFlags = MF_STRING | (SelectedRows().empty() ? MF_GRAYED : 0);
    for (const RowRunItem& item : kRowRunItems) AppendMenuW(menu, rowFlags, item.id, MenuText(item).c_str());
  }
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
  DestroyMenu(menu);
}

void TargetListView::PopUpValuesMenuBelowButton() {
  RECT button;
  GetWindowRect(controls_[kValuesButton], &button);
  PopUpMenu({button.left, button.bottom}, false);
}

void TargetListView::EditRowValues(int row) {
  valuesEditor_.Close(true);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  valuesEditor_.Open(controls_[kTargetList], row, rows_[row].handle, rows_[row].values);
}

void TargetListView::KeepValues(int row, const std::string& handle, const WindowValues& values) {
  // Rows may have changed under the editor (a search, a deletion): the
  // values go only to the window they were typed for.
  if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[row].handle != handle) return;
  rows_[row].values = values;
  ShowRows();
  HWND list = controls_[kTargetList];
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(list);
}

void TargetListView::ImportValues() {
  valuesEditor_.Close(true);
  if (rows_.empty()) {
    ShowMessage("请先查找窗口，再导入参数", MB_ICONEXCLAMATION);
    return;
  }
  std::string path = lastValuesName_;
  if (!hooks_.askFile(window_, false, path)) return;
  lastValuesName_ = path;
  std::vector<WindowValues> lines;
  std::string error;
  if (!ReadValuesFile(path, lines, error)) {
    ShowMessage("无法读取参数文件：" + path + "\r\n" + error, MB_ICONEXCLAMATION);
    return;
  }
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i].values = i < lines.size() ? lines[i] : WindowValues{};
  ShowRows();
  const std::string counts = ImportCountMessage(lines.size(), rows_.size());
  if (!counts.empty()) ShowMessage(counts, 0);
}

void TargetListView::ExportValues() {
  valuesEditor_.Close(true);
  if (rows_.empty()) {
    ShowMessage("列表中没有窗口，没有可以导出的参数", MB_ICONEXCLAMATION);
    return;
  }
  // Values may be passwords: the file holds them as plain text.
  if (!hooks_.askYesNo("参数可能含有密码等隐私内容，导出的文件以明文保存它们。\r\n确定要导出吗？", kNoticeCaption)) {
    return;
  }
  std::string path = lastValuesName_;
  if (!hooks_.askFile(window_, true, path)) return;
  lastValuesName_ = path;
  // Values are names and accounts: they must come back as they were.
  std::vector<WindowValues> lines;
  for (const TargetRow& row : rows_) lines.push_back(row.values);
  std::string error;
  if (!WriteWholeFile(path, EncodeTextKeepingEveryCharacter(FormatValuesText(lines)), error)) {
    ShowMessage("参数没有导出：" + path + "\r\n" + error, MB_ICONEXCLAMATION);
  }
}

}  // namespace vorrel

// The target window list: keyword search, the crosshair picker, the
// selection, deleting and clearing rows, hiding, showing and locating the
// listed windows.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "base/integer_text.h"
#include "base/wide_win32.h"
#include "engine/automation_adapter.h"
#include "targets/hidden_windows.h"
#include "targets/window_locating.h"
#include "targets/window_picking.h"
#include "targets/window_utility.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel {

void MainWindow::ShowTargetRows() {
  HWND list = controls_[kTargetList];
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(list);
  for (size_t i = 0; i < rows_.size(); ++i) {
    for (int column = kColumnId; column <= kColumnValues; ++column) {
      std::wstring text =
          Widen(column == kColumnValues ? ValuesCellText(rows_[i].values) : Cell(rows_[i], column));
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
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SetWindowTextUtf8(controls_[kTargetCountLabel], RowCountText(rows_.size()));
}

std::vector<int> MainWindow::SelectedRows() const {
  std::vector<int> selected;
  HWND list = controls_[kTargetList];
  for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0 && row < static_cast<int>(rows_.size());
       row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
    selected.push_back(row);
  }
  return selected;
}

int MainWindow::SelectedRow() const {
  const std::vector<int> selected = SelectedRows();
  if (selected.empty()) return -1;
  // Of several, the one the user clicked or moved to last.
  const int focused = ListView_GetNextItem(controls_[kTargetList], -1, LVNI_FOCUSED);
  return std::find(selected.begin(), selected.end(), focused) != selected.end() ? focused : selected.front();
}

int64_t MainWindow::RowWindow(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? ReadInteger(rows_[row].handle) : 0;
}

void MainWindow::FindWindowsByKeyword() {
  const std::string keyword = WindowText(controls_[kKeywordEdit]);
  std::vector<TargetRow> found = RowsForKeyword(SystemWindowTree(), keyword);
  rows_.insert(rows_.end(), found.begin(), found.end());
  RemoveDuplicateRows(rows_, kColumnHandle);
  RenumberRows(rows_);
  // One fresh object per row, so every row of the list has its own; a
  // worker still running keeps the object it holds.
  automation_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) automation_.push_back(NewSystemAutomation());
  ShowTargetRows();
}

void MainWindow::AddPickedWindow(int64_t window) {
  const int64_t topLevel = SystemPlacingWindows().TopLevel(window);
  const std::optional<TargetRow> row = PickedRow(SystemWindowTree(), window, topLevel);
  if (!row) return;
  rows_.push_back(*row);
  RemoveDuplicateRows(rows_, kColumnHandle);
  RenumberRows(rows_);
  ShowTargetRows();
}

void MainWindow::DeleteSelectedRow() {
  const std::vector<int> selected = SelectedRows();
  // From the last, so the indexes still to go stay where they are.
  for (auto row = selected.rbegin(); row != selected.rend(); ++row) rows_.erase(rows_.begin() + *row);
  RenumberRows(rows_);
  ShowTargetRows();
}

void MainWindow::ClearWindowList() {
  const bool anyValues = std::any_of(rows_.begin(), rows_.end(), [](const TargetRow& row) {
    return std::any_of(row.values.begin(), row.values.end(), [](const std::string& v) { return !v.empty(); });
  });
  // Values were typed or imported one by one, and may be passwords that the
  // user has nowhere else.
  constexpr char kQuestion[] = "列表中的窗口填有参数，清空后这些参数也会一起删除。\r\n确定要清空吗？";
  if (anyValues && !hooks_.askYesNo(kQuestion, "友情提示")) return;
  rows_.clear();
  ShowTargetRows();
}

void MainWindow::HideSelectedWindow() {
  for (int row : SelectedRows()) hidden_.Hide(SystemPlacingWindows(), RowWindow(row));
}

void MainWindow::ShowSelectedWindow() {
  std::vector<int64_t> windows;
  for (int row : SelectedRows()) windows.push_back(RowWindow(row));
  hidden_.Show(SystemPlacingWindows(), windows);
}

void MainWindow::LocateSelectedWindows() { LocateWindows(SelectedRows()); }

void MainWindow::LocateWindows(const std::vector<int>& rows) {
  std::vector<LocatedWindow> windows;
  for (int row : rows) windows.push_back(LocateWindow(RowWindow(row)));
  const LocatePlan plan = PlanLocate(windows, VirtualScreen());
  locateFrames_.Flash(plan.frames, Scale(kLocateFrameThickness, dpi_));
  if (!plan.message.empty()) ShowMessage(plan.message, "友情提示", MB_ICONEXCLAMATION);
}

bool MainWindow::OnKeywordKey(UINT msg, WPARAM key) {
  if (key != VK_RETURN) return false;
  // Enter searches as the button does (unless the program is ending, as
  // for the button); its character would only beep.
  if (msg == WM_KEYDOWN && !closing_) FindWindowsByKeyword();
  return msg == WM_KEYDOWN || msg == WM_CHAR;
}

LRESULT CALLBACK MainWindow::KeywordEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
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
      // A character's code is the key's here: Enter types '\r'.
      if (reinterpret_cast<MainWindow*>(self)->OnKeywordKey(msg, wParam)) return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, KeywordEditProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, msg, wParam, lParam);
}

void MainWindow::HideAllWindows() {
  for (size_t k = 0; k < rows_.size(); ++k) hidden_.Hide(SystemPlacingWindows(), RowWindow(static_cast<int>(k)));
}

void MainWindow::ShowAllWindows() {
  std::vector<int64_t> listed;
  for (size_t k = 0; k < rows_.size(); ++k) listed.push_back(RowWindow(static_cast<int>(k)));
  hidden_.ShowAll(SystemPlacingWindows(), listed);
}

void MainWindow::ShowHiddenWindows() { hidden_.RestoreAll(SystemPlacingWindows()); }

}  // namespace vorrel

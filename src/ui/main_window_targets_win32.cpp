// The target window list: keyword search, the crosshair picker, deleting
// and clearing rows, hiding and showing the listed windows.
#include <windows.h>

#include <commctrl.h>

#include "base/integer_text.h"
#include "base/wide_win32.h"
#include "engine/automation_adapter.h"
#include "targets/hidden_windows.h"
#include "targets/window_picking.h"
#include "targets/window_utility.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"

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

int MainWindow::SelectedRow() const {
  return ListView_GetNextItem(controls_[kTargetList], -1, LVNI_SELECTED);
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
  const int row = SelectedRow();
  if (row >= 0 && row < static_cast<int>(rows_.size())) rows_.erase(rows_.begin() + row);
  RenumberRows(rows_);
  ShowTargetRows();
}

void MainWindow::ClearWindowList() {
  rows_.clear();
  ShowTargetRows();
}

void MainWindow::HideSelectedWindow() { hidden_.Hide(SystemPlacingWindows(), RowWindow(SelectedRow())); }

void MainWindow::ShowSelectedWindow() { hidden_.Show(SystemPlacingWindows(), RowWindow(SelectedRow())); }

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

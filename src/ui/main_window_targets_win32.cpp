// The target window list: keyword search, the crosshair picker, deleting
// and clearing rows, hiding and showing the listed windows.
#include <windows.h>

#include <commctrl.h>

#include "base/integer_text.h"
#include "base/wide_win32.h"
#include "engine/automation_adapter.h"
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
  rows_.push_back({"", SystemWindowTree().Title(window), std::to_string(window)});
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

void MainWindow::HideSelectedWindow() {
  MoveWindowTo(RowWindow(SelectedRow()), {kHiddenPosition, kHiddenPosition, {}, {}});
}

void MainWindow::ShowSelectedWindow() {
  const int64_t window = RowWindow(SelectedRow());
  MoveWindowTo(window, {0, 0, {}, {}});
  ActivateWindow(window);
}

void MainWindow::HideAllWindows() {
  for (size_t k = 0; k < rows_.size(); ++k) {
    MoveWindowTo(RowWindow(static_cast<int>(k)), {kHiddenPosition, kHiddenPosition, {}, {}});
  }
}

void MainWindow::ShowAllWindows() {
  for (size_t k = 0; k < rows_.size(); ++k) {
    const int64_t window = RowWindow(static_cast<int>(k));
    WindowBox box;
    if (!WindowRectOf(window, box)) continue;  // the window is gone
    MoveWindowTo(window, {static_cast<int>(k) * box.width, 0, {}, {}});
    ActivateWindow(window);
  }
}

void MainWindow::PickWindowStart() {
  HWND picture = controls_[kPickerPicture];
  SetCursor(crosshair_);
  SendMessageW(picture, STM_SETICON, 0, 0);
  PumpPendingMessages();
  pickCapture_.Take(picture);
}

void MainWindow::PickWindowFinish() {
  if (!pickCapture_.Held()) return;
  pickCapture_.Release();
  PumpPendingMessages();
  AddPickedWindow(WindowUnderCursor());
  SetCursor(LoadCursorW(nullptr, IDC_CROSS));
  SendMessageW(controls_[kPickerPicture], STM_SETICON, reinterpret_cast<WPARAM>(crosshair_), 0);
}

LRESULT CALLBACK MainWindow::PickerProc(HWND picture, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  switch (msg) {
    case WM_LBUTTONDOWN:
      window->PickWindowStart();
      return 0;
    case WM_LBUTTONUP:
      window->PickWindowFinish();
      return 0;
    case WM_SETCURSOR:
      // Resting over the box: the system's cross; while picking: the crosshair.
      SetCursor(window->pickCapture_.Held() ? window->crosshair_ : LoadCursorW(nullptr, IDC_CROSS));
      return TRUE;
    case WM_MOUSEMOVE:
      if (window->pickCapture_.Held()) SetCursor(window->crosshair_);
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a message box, Alt+Tab): no pick.
      if (window->pickCapture_.Held() && reinterpret_cast<HWND>(lParam) != picture) {
        window->pickCapture_.Forget();
        SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(window->crosshair_), 0);
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(picture, PickerProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(picture, msg, wParam, lParam);
}

}  // namespace vorrel

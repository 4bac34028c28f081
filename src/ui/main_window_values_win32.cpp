// Each target row's own values: the column "参数", its in-place editor, and
// the values file read and written by "导入参数" and "导出参数".
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "base/file_io.h"
#include "base/wide_win32.h"
#include "script/script_file.h"
#include "script/window_values.h"
#include "script/window_values_file.h"
#include "ui/main_window.h"
#include "ui/main_window_layout.h"

namespace vorrel {
namespace {

// Line breaks have no place in a value: they would split its row in a file.
std::string WithoutLineBreaks(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

// Brings the values cell of `row` into view, scrolling the list down or
// sideways as far as needed, and gives its place in the list's client
// area: the in-place editor covers exactly that cell, wherever the user
// scrolled the list or dragged its columns.
bool ValuesCellInView(HWND list, int row, RECT& cell) {
  ListView_EnsureVisible(list, row, FALSE);
  if (!ListView_GetSubItemRect(list, row, kColumnValues, LVIR_BOUNDS, &cell)) return false;
  // Dragged nearly shut: opened again to its title or its text.
  if (cell.right - cell.left < ListView_GetStringWidth(list, L"参数")) {
    ListView_SetColumnWidth(list, kColumnValues, LVSCW_AUTOSIZE_USEHEADER);
    if (!ListView_GetSubItemRect(list, row, kColumnValues, LVIR_BOUNDS, &cell)) return false;
  }
  RECT client;
  GetClientRect(list, &client);
  // Sideways: the cell's right edge in view, but never its left edge out.
  int dx = 0;
  if (cell.right > client.right) dx = cell.right - client.right;
  if (cell.left - dx < 0) dx = cell.left;
  if (dx != 0) {
    ListView_Scroll(list, dx, 0);
    if (!ListView_GetSubItemRect(list, row, kColumnValues, LVIR_BOUNDS, &cell)) return false;
  }
  // A cell wider than the list: the part in view.
  cell.left = std::max(cell.left, client.left);
  cell.right = std::min(cell.right, client.right);
  return cell.right > cell.left;
}

}  // namespace

bool MainWindow::OnTargetListNotify(const NMHDR& header) {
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
    case LVN_KEYDOWN:
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_F2) {
        EditRowValues(SelectedRow());
        return true;
      }
      return false;
    case NM_RCLICK: {
      POINT at;
      GetCursorPos(&at);
      PopUpTargetMenu(at);
      return true;
    }
    case LVN_BEGINSCROLL:
      // The editor would stay where the row was.
      CloseValuesEditor(true);
      return false;
    default:
      return false;
  }
}

void MainWindow::PopUpTargetMenu(POINT screen) {
  HMENU menu = CreatePopupMenu();
  const UINT editFlags = MF_STRING | (SelectedRow() >= 0 ? 0 : MF_GRAYED);
  AppendMenuW(menu, editFlags, kEditValuesItem, L"编辑参数\tF2");
  AppendMenuW(menu, MF_STRING, kImportValuesItem, L"导入参数");
  AppendMenuW(menu, MF_STRING, kExportValuesItem, L"导出参数");
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, Handle(), nullptr);
  DestroyMenu(menu);
}

void MainWindow::EditRowValues(int row) {
  CloseValuesEditor(true);
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  HWND list = controls_[kTargetList];
  RECT cell{};
  if (!ValuesCellInView(list, row, cell)) return;
  // Multi-line, so that Tab types the separator between fields; Enter and
  // Escape end the editing instead of breaking the line.
  valuesEditor_ = CreateWindowExW(0, L"EDIT", Widen(ValuesEditText(rows_[row].values)).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, cell.left,
                                  cell.top, cell.right - cell.left, cell.bottom - cell.top, list, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
  if (!valuesEditor_) return;
  valuesEditorRow_ = row;
  valuesEditorHandle_ = rows_[row].handle;
  SendMessageW(valuesEditor_, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), TRUE);
  SetWindowSubclass(valuesEditor_, ValuesEditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(valuesEditor_, EM_SETSEL, 0, -1);
  SetFocus(valuesEditor_);
}

void MainWindow::CloseValuesEditor(bool keep) {
  HWND editor = valuesEditor_;
  if (!editor) return;
  valuesEditor_ = nullptr;  // first: destroying it takes its focus away again
  const int row = valuesEditorRow_;
  // Rows may have changed under the editor (a search, a deletion): the
  // values go only to the window they were typed for.
  const bool sameRow = row >= 0 && row < static_cast<int>(rows_.size()) && rows_[row].handle == valuesEditorHandle_;
  if (keep && sameRow) rows_[row].values = ValuesFromEditText(WithoutLineBreaks(WindowText(editor)));
  DestroyWindow(editor);
  if (keep && sameRow) {
    ShowTargetRows();
    HWND list = controls_[kTargetList];
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
  }
}

LRESULT CALLBACK MainWindow::ValuesEditorProc(HWND editor, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
  auto* window = reinterpret_cast<MainWindow*>(self);
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        window->CloseValuesEditor(wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\n' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS:
      if (window->valuesEditor_ == editor) window->CloseValuesEditor(true);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(editor, ValuesEditorProc, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(editor, msg, wParam, lParam);
}

void MainWindow::ImportValues() {
  CloseValuesEditor(true);
  if (rows_.empty()) {
    ShowMessage("请先查找窗口，再导入参数", "友情提示", MB_ICONEXCLAMATION);
    return;
  }
  std::string path = lastValuesName_;
  if (!hooks_.askFile(Handle(), false, path)) return;
  lastValuesName_ = path;
  std::vector<WindowValues> lines;
  std::string error;
  if (!ReadValuesFile(path, lines, error)) {
    ShowMessage(ValuesUnreadableText(path, error), "友情提示", MB_ICONEXCLAMATION);
    return;
  }
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i].values = i < lines.size() ? lines[i] : WindowValues{};
  ShowTargetRows();
  const std::string counts = ImportCountMessage(lines.size(), rows_.size());
  if (!counts.empty()) ShowMessage(counts, "友情提示", 0);
}

void MainWindow::ExportValues() {
  CloseValuesEditor(true);
  if (rows_.empty()) {
    ShowMessage("列表中没有窗口，没有可以导出的参数", "友情提示", MB_ICONEXCLAMATION);
    return;
  }
  // Values may be passwords: the file holds them as plain text.
  if (!hooks_.askYesNo("参数可能含有密码等隐私内容，导出的文件以明文保存它们。\r\n确定要导出吗？", "友情提示")) {
    return;
  }
  std::string path = lastValuesName_;
  if (!hooks_.askFile(Handle(), true, path)) return;
  lastValuesName_ = path;
  // Values are names and accounts: they must come back as they were.
  std::vector<WindowValues> lines;
  for (const TargetRow& row : rows_) lines.push_back(row.values);
  std::string error;
  if (!WriteWholeFile(path, EncodeTextKeepingEveryCharacter(FormatValuesText(lines)), error)) {
    ShowMessage("参数没有导出：" + path + "\r\n" + error, "友情提示", MB_ICONEXCLAMATION);
  }
}

}  // namespace vorrel

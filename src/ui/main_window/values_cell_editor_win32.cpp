#include "ui/main_window/values_cell_editor_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "base/wide_win32.h"
#include "ui/kit/control_set_win32.h"
#include "targets/target_rows.h"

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

ValuesCellEditor::~ValuesCellEditor() {
  if (editor_) RemoveWindowSubclass(editor_, EditorProc, 1);
}

bool ValuesCellEditor::Open(HWND list, int row, const std::string& handle, const WindowValues& values) {
  RECT cell{};
  if (!ValuesCellInView(list, row, cell)) return false;
  // Multi-line, so that Tab types the separator between fields; Enter and
  // Escape end the editing instead of breaking the line.
  editor_ = CreateWindowExW(0, L"EDIT", Widen(ValuesEditText(values)).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, cell.left, cell.top,
                            cell.right - cell.left, cell.bottom - cell.top, list, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
  if (!editor_) return false;
  row_ = row;
  handle_ = handle;
  SendMessageW(editor_, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), TRUE);
  SetWindowSubclass(editor_, EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(editor_, EM_SETSEL, 0, -1);
  SetFocus(editor_);
  return true;
}

void ValuesCellEditor::Close(bool keep) {
  HWND editor = editor_;
  if (!editor) return;
  editor_ = nullptr;  // first: destroying it takes its focus away again
  const std::string typed = keep ? WithoutLineBreaks(WindowText(editor)) : std::string();
  DestroyWindow(editor);
  if (keep) kept_(row_, handle_, ValuesFromEditText(typed));
}

LRESULT CALLBACK ValuesCellEditor::EditorProc(HWND editor, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
  auto* values = reinterpret_cast<ValuesCellEditor*>(self);
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        values->Close(wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\n' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS:
      if (values->editor_ == editor) values->Close(true);
      break;
    case WM_NCDESTROY: RemoveWindowSubclass(editor, EditorProc, 1); break;
    default: break;
  }
  return DefSubclassProc(editor, msg, wParam, lParam);
}

}  // namespace vorrel

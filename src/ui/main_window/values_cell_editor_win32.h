// The in-place editor of a target row's values: an edit box over the row's
// "参数" cell, in which Tab types the separator between fields. Enter, a
// click elsewhere and the focus going keep what was typed; Escape drops it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "script/window_values.h"

namespace vorrel {

class ValuesCellEditor {
 public:
  // Takes what was kept for the row `row` of the list as it was when the
  // editor opened, whose window was then `handle`.
  using Kept = std::function<void(int row, const std::string& handle, const WindowValues& values)>;
  explicit ValuesCellEditor(Kept kept) : kept_(std::move(kept)) {}
  // An editor still open goes with its list; it no longer reaches this object.
  ~ValuesCellEditor();
  ValuesCellEditor(const ValuesCellEditor&) = delete;
  ValuesCellEditor& operator=(const ValuesCellEditor&) = delete;

  // Opens the editor over the values cell of `row` in `list`, brought into
  // view first, holding `values`; false when the cell cannot be shown.
  bool Open(HWND list, int row, const std::string& handle, const WindowValues& values);
  // Ends the editing; `keep` hands what was typed to the Kept function.
  void Close(bool keep);
  // The editor, a child of the list, while it is open.
  HWND Editor() const { return editor_; }

 private:
  static LRESULT CALLBACK EditorProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  Kept kept_;
  HWND editor_ = nullptr;
  int row_ = -1;
  std::string handle_;  // the row's window, to find it again
};

}  // namespace vorrel

// The controls of one window, made from its layout table: created by one
// loop, laid out for a DPI by one call, found by id (and by name in tests).
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/layout.h"
#include "ui/kit/owned_win32.h"

namespace vorrel {

class ControlSet {
 public:
  // Creates every window row as a child of `owner` (groups and pages are
  // frames of coordinates only, so every notification reaches the owner),
  // hidden; ShowPage shows them. Places are set by ApplyLayout.
  bool Create(HWND owner, LayoutTable table, std::span<const LayoutColumn> columns);

  // Moves and sizes every control for `dpi`, sets the font and the list
  // columns' widths.
  void ApplyLayout(int dpi, HFONT font);

  // Shows the rows of `page` and of the window itself; hides the other
  // pages' rows.
  void ShowPage(int page);

  // The brush for a control that draws on a tab page (labels, check boxes,
  // group boxes), in the colour of the page; null for other controls.
  // Sets the text background of `dc` to match.
  HBRUSH PageBackground(HWND control, HDC dc) const;

  HWND operator[](int id) const;
  HWND ByName(std::string_view name) const;
  const LayoutRow* RowOf(HWND control) const;
  LayoutTable Table() const { return table_; }

 private:
  HWND owner_ = nullptr;
  LayoutTable table_;
  std::span<const LayoutColumn> columns_;
  int firstId_ = 0;
  std::vector<HWND> handles_;  // indexed by id - firstId_
  OwnedBrush pageBrush_;
  COLORREF pageColour_ = 0;

  // Column widths for `dpi`, each at least as wide as its widest text.
  void SizeColumns(int dpi);
  void SizeComboBoxes(int dpi);
  void TakePageColour();
  static LRESULT CALLBACK GroupProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

// Text of any window as UTF-8, and back.
std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view text);

}  // namespace vorrel

// The text of a list view cell, as the user sees it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "base/wide_win32.h"

namespace vorrel::testing {

inline std::string ListViewCell(HWND list, int row, int column) {
  wchar_t buffer[512] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return Narrow(buffer);
}

}  // namespace vorrel::testing

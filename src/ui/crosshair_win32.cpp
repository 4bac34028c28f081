#include "ui/crosshair_win32.h"

namespace vorrel {

namespace {
constexpr int kCrosshairResource = 2;
}

HCURSOR PickerCrosshair() {
  HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kCrosshairResource));
  return cursor ? cursor : LoadCursorW(nullptr, IDC_CROSS);
}

}  // namespace vorrel

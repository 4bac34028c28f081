#include "ui/crosshair_win32.h"

#include <commctrl.h>

#include <utility>

#include "ui/window.h"

namespace vorrel {

namespace {
constexpr int kCrosshairResource = 2;
constexpr UINT_PTR kSubclassId = 1;
}  // namespace

HCURSOR PickerCrosshair() {
  HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kCrosshairResource));
  return cursor ? cursor : LoadCursorW(nullptr, IDC_CROSS);
}

void CrosshairPicker::Attach(HWND picture, Dropped dropped) {
  picture_ = picture;
  crosshair_ = PickerCrosshair();
  dropped_ = std::move(dropped);
  ShowInBox();
  SetWindowSubclass(picture, PictureProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CrosshairPicker::ShowInBox() {
  SendMessageW(picture_, STM_SETICON, reinterpret_cast<WPARAM>(crosshair_), 0);
}

void CrosshairPicker::Start() {
  SetCursor(crosshair_);
  // The crosshair seems to leave the box with the pointer.
  SendMessageW(picture_, STM_SETICON, 0, 0);
  PumpPendingMessages();
  capture_.Take(picture_);
}

void CrosshairPicker::Finish() {
  if (!capture_.Held()) return;
  capture_.Release();
  PumpPendingMessages();
  if (!IsWindow(picture_)) return;  // its window went while messages ran
  POINT cursor{};
  GetCursorPos(&cursor);
  SetCursor(LoadCursorW(nullptr, IDC_CROSS));
  ShowInBox();
  if (dropped_) dropped_(cursor);
}

LRESULT CALLBACK CrosshairPicker::PictureProc(HWND picture, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self) {
  auto* picker = reinterpret_cast<CrosshairPicker*>(self);
  switch (msg) {
    case WM_LBUTTONDOWN:
      picker->Start();
      return 0;
    case WM_LBUTTONUP:
      picker->Finish();
      return 0;
    case WM_SETCURSOR:
      // Resting over the box: the system's cross; while picking: the crosshair.
      SetCursor(picker->Picking() ? picker->crosshair_ : LoadCursorW(nullptr, IDC_CROSS));
      return TRUE;
    case WM_MOUSEMOVE:
      if (picker->Picking()) SetCursor(picker->crosshair_);
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: no pick.
      if (picker->Picking() && reinterpret_cast<HWND>(lParam) != picture) {
        picker->capture_.Forget();
        picker->ShowInBox();
      }
      break;
    case WM_NCDESTROY:
      picker->capture_.Forget();
      RemoveWindowSubclass(picture, PictureProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(picture, msg, wParam, lParam);
}

}  // namespace vorrel

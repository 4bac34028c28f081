#include "ui/kit/crosshair_win32.h"

#include <commctrl.h>

#include <map>
#include <utility>

#include "ui/kit/crosshair.h"
#include "ui/kit/window_win32.h"

namespace vorrel {

namespace {
constexpr int kCrosshairResource = 2;
constexpr UINT_PTR kSubclassId = 1;
}  // namespace

HCURSOR LoadCrosshair(HMODULE module, int size) {
  // The image of that size in the resource; LoadCursor would take the
  // system's cursor size and scale the nearest image to it.
  return static_cast<HCURSOR>(LoadImageW(module, MAKEINTRESOURCEW(kCrosshairResource), IMAGE_CURSOR, size, size, 0));
}

HCURSOR PickerCrosshair(int size) {
  // Loaded once a size, on the window's thread, for every picker.
  static std::map<int, HCURSOR> loaded;
  HCURSOR& cursor = loaded[size];
  if (!cursor) cursor = LoadCrosshair(GetModuleHandleW(nullptr), size);
  return cursor ? cursor : LoadCursorW(nullptr, IDC_CROSS);
}

void CrosshairPicker::Attach(HWND picture, Dropped dropped) {
  picture_ = picture;
  dropped_ = std::move(dropped);
  FitToBox();
  SetWindowSubclass(picture, PictureProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CrosshairPicker::FitToBox() {
  RECT box{};
  GetClientRect(picture_, &box);
  const int size = CrosshairSizeFor(box.right, box.bottom);
  if (size == size_) return;
  size_ = size;
  crosshair_ = PickerCrosshair(size);
  if (!Picking()) ShowInBox();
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
    case WM_SIZE:
      // Laid out for another DPI.
      picker->FitToBox();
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

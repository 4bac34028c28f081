// Owning wrappers for the Windows resources of the user interface: each
// releases its resource in its destructor, so members release in reverse
// order of declaration and nothing leaks on an early return.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vorrel {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct WindowDeleter {
  void operator()(HWND window) const { DestroyWindow(window); }
};
struct KernelHandleDeleter {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using OwnedBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
// A menu that no window holds: a window destroys the menu bar it holds.
using OwnedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;
// A kernel object's handle (a mutex, an event), never INVALID_HANDLE_VALUE.
using OwnedHandle = std::unique_ptr<void, KernelHandleDeleter>;

// A window timer, killed when the owner goes.
class OwnedTimer {
 public:
  OwnedTimer() = default;
  OwnedTimer(const OwnedTimer&) = delete;
  OwnedTimer& operator=(const OwnedTimer&) = delete;
  ~OwnedTimer() { Stop(); }

  void Start(HWND window, UINT_PTR id, UINT milliseconds) {
    Stop();
    if (SetTimer(window, id, milliseconds, nullptr)) {
      window_ = window;
      id_ = id;
    }
  }
  void Stop() {
    if (window_) KillTimer(window_, id_);
    window_ = nullptr;
  }
  bool Running() const { return window_ != nullptr; }

 private:
  HWND window_ = nullptr;
  UINT_PTR id_ = 0;
};

// Mouse capture, released when the pick that took it ends.
class OwnedCapture {
 public:
  OwnedCapture() = default;
  OwnedCapture(const OwnedCapture&) = delete;
  OwnedCapture& operator=(const OwnedCapture&) = delete;
  ~OwnedCapture() { Release(); }
  void Take(HWND window) {
    SetCapture(window);
    held_ = true;
  }
  void Release() {
    if (held_) ReleaseCapture();
    held_ = false;
  }
  // The system took the capture away already: nothing to release.
  void Forget() { held_ = false; }
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};

}  // namespace vorrel

// The base of every window of the program. The window procedure binds the
// object on WM_NCCREATE, hands each message to HandleMessage while the
// object is bound, and unbinds it on WM_NCDESTROY before the final hook, so
// no late message reaches an object that is going away.
#pragma once

#include <windows.h>

namespace vorrel {

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return hwnd_; }

 protected:
  // Registers `className` once per process with this class's procedure.
  static bool RegisterWindowClass(const wchar_t* className, HICON icon, HBRUSH background);
  // A window of its own on the desktop; `owner`, when given, keeps it in
  // front of itself and takes it along when it goes.
  bool CreateTopLevel(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle, const RECT& place,
                      HMENU menu, HWND owner = nullptr);

  // The message switch: unpack and call a named handler; the default is
  // DefWindowProc.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The window is gone; the object may still live.
  virtual void OnDestroyed() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

// Runs this thread's queued messages and returns, so a window repaints (or a
// capture sees the screen as it now is) before a step that waits.
void PumpPendingMessages();

}  // namespace vorrel

#include "ui/kit/window_win32.h"

#include "base/trace_win32.h"

namespace vorrel {

Window::~Window() {
  if (hwnd_) {
    // Unbind first: DestroyWindow sends messages that must not reach a
    // half-destroyed object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

bool Window::RegisterWindowClass(const wchar_t* className, HICON icon, HBRUSH background) {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &wc)) return true;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hIcon = icon;
  wc.hIconSm = icon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = className;
  if (RegisterClassExW(&wc) != 0) return true;
  VORREL_TRACE_FAILED("RegisterClassExW");
  return false;
}

bool Window::CreateTopLevel(const wchar_t* className, const wchar_t* title, DWORD style, DWORD exStyle,
                            const RECT& place, HMENU menu, HWND owner) {
  HWND hwnd = CreateWindowExW(exStyle, className, title, style, place.left, place.top, place.right - place.left,
                              place.bottom - place.top, owner, menu, GetModuleHandleW(nullptr), this);
  // The callers give up without a word of their own (the program ends).
  if (!hwnd) VORREL_TRACE_FAILED("CreateWindowExW(top-level window)");
  return hwnd != nullptr && hwnd == hwnd_;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
    self->OnDestroyed();
    return result;
  }
  return self->HandleMessage(msg, wParam, lParam);
}

void PumpPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace vorrel

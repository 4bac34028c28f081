#include <windows.h>

#include "automation/bitmap_file.h"
#include "automation/graphics_port.h"
#include "ui/capture_overlay.h"

namespace vorrel {
namespace {

constexpr wchar_t kClassName[] = L"VorrelCaptureOverlay";
constexpr wchar_t kEdgeClassName[] = L"VorrelCaptureFrameEdge";
constexpr UINT_PTR kTimerId = 1;  // "时钟1"
constexpr UINT kTimerPeriodMs = 2;

bool RegisterEdgeClass() {
  WNDCLASSEXW wc{};
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kEdgeClassName, &wc)) return true;
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  // Red shows against most screens; a class brush of a system colour is
  // never freed, this one lives as long as the program.
  static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  wc.hbrBackground = red;
  wc.lpszClassName = kEdgeClassName;
  return RegisterClassExW(&wc) != 0;
}

}  // namespace

CaptureOverlay::~CaptureOverlay() { Close(); }

bool CaptureOverlay::Open(ResultSink onResult) {
  if (Handle()) {
    SetForegroundWindow(Handle());
    return true;
  }
  onResult_ = std::move(onResult);
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
  // The screen as it is now, before the overlay shows: the editor and the
  // main window stay where they are and are part of it.
  frozen_ = {};
  if (!SystemGraphics().CopyShown(0, {0, 0, screenWidth_, screenHeight_}, frozen_)) return false;
  frozenFile_ = WriteBitmap24(frozen_);
  if (frozenFile_.size() <= 54) return false;
  selection_ = {};
  if (!RegisterWindowClass(kClassName, nullptr, nullptr) || !RegisterEdgeClass()) return false;
  const RECT place{0, 0, screenWidth_, screenHeight_};
  if (!CreateTopLevel(kClassName, L"单击右键结束", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, place, nullptr)) {
    return false;
  }
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  SetFocus(Handle());
  return true;
}

void CaptureOverlay::Close() {
  timer_.Stop();
  if (Handle()) DestroyWindow(Handle());
  // The frozen screen and its bitmap file (about 50 MB at 4K) serve only
  // while the overlay shows.
  frozen_ = {};
  std::vector<std::uint8_t>().swap(frozenFile_);
}

void CaptureOverlay::OnCreate() {
  for (HWND& edge : edges_) {
    edge = CreateWindowExW(0, kEdgeClassName, nullptr, WS_CHILD, 0, 0, 1, 1, Handle(), nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
}

void CaptureOverlay::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(frozenFile_.data() + 14);
  SetDIBitsToDevice(dc, 0, 0, frozen_.width, frozen_.height, 0, 0, 0, frozen_.height, frozenFile_.data() + 54, info,
                    DIB_RGB_COLORS);
  EndPaint(Handle(), &ps);
}

void CaptureOverlay::ShowEdges(bool shown) {
  for (HWND edge : edges_) ShowWindow(edge, shown ? SW_SHOWNA : SW_HIDE);
}

void CaptureOverlay::MoveEdgesWhereTheyBelong() {
  for (int i = 0; i < 4; ++i) {
    const Place& want = selection_.Edges()[i];
    RECT now;
    GetWindowRect(edges_[i], &now);  // screen coordinates equal the overlay's client ones
    if (now.left == want.left && now.top == want.top && now.right - now.left == want.width &&
        now.bottom - now.top == want.height && IsWindowVisible(edges_[i])) {
      continue;
    }
    // Hidden while it changes, so it never shows half moved.
    ShowWindow(edges_[i], SW_HIDE);
    SetWindowPos(edges_[i], nullptr, want.left, want.top, want.width, want.height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(edges_[i], SW_SHOWNA);
  }
}

void CaptureOverlay::OnPress(POINT at) {
  ClientToScreen(Handle(), &at);
  if (selection_.Press({at.x, at.y}) == CaptureSelection::PressResult::kCollision) {
    SetWindowTextW(Handle(), L"碰撞!");
    ShowEdges(false);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const Place& p = selection_.Edges()[i];
    SetWindowPos(edges_[i], nullptr, p.left, p.top, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetCapture(Handle());
  timer_.Start(Handle(), kTimerId, kTimerPeriodMs);
}

void CaptureOverlay::OnTick() {
  POINT cursor;
  if (!GetCursorPos(&cursor)) return;
  if (selection_.Tick({cursor.x, cursor.y})) MoveEdgesWhereTheyBelong();
}

void CaptureOverlay::OnRelease(POINT at) {
  ClientToScreen(Handle(), &at);
  timer_.Stop();
  if (GetCapture() == Handle()) ReleaseCapture();
  const CaptureSelection::ReleaseResult released = selection_.Release({at.x, at.y});
  if (released.ignored) return;
  if (released.collision) {
    SetWindowTextW(Handle(), L"碰撞!");
    return;
  }
  ShowEdges(true);
  std::optional<Image> picture;
  // The pixels come from the frozen picture, which is what the screen shows
  // under the overlay, whatever moved on the real screen since.
  if (const auto inside = ClampToScreen(released.capture, frozen_.width, frozen_.height)) {
    picture = CutOut(frozen_, *inside);
  }
  ResultSink sink = std::move(onResult_);
  Close();
  if (sink) sink(std::move(picture));
}

LRESULT CaptureOverlay::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (msg) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the frozen picture covers everything
    case WM_LBUTTONDOWN:
      OnPress(at);
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId) OnTick();
      return 0;
    case WM_LBUTTONUP:
      OnRelease(at);
      return 0;
    case WM_RBUTTONUP:
      // The title asks for a right click to end: it closes without a capture.
      Close();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) Close();
      return 0;
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_CROSS));
      return TRUE;
    default:
      return Window::HandleMessage(msg, wParam, lParam);
  }
}

}  // namespace vorrel

#include <windows.h>

#include <algorithm>

#include "automation/image/bitmap_file.h"
#include "automation/image/graphics_port.h"
#include "ui/editors/capture_overlay_win32.h"
#include "ui/kit/layout.h"

namespace vorrel {
namespace {

constexpr wchar_t kClassName[] = L"VorrelCaptureOverlay";
constexpr wchar_t kEdgeClassName[] = L"VorrelCaptureFrameEdge";
constexpr UINT_PTR kTimerId = 1;  // "时钟1"
constexpr UINT kTimerPeriodMs = 2;
constexpr UINT_PTR kFreezeTimerId = 2;
constexpr UINT kRepaintWaitMs = 250;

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

std::wstring CaptureOverlay::HintText() const {
  return picking_ ? L"单击要找的点（第一个点是点击的位置）　·　拖出找色范围　·　右键或 Esc 结束"
                  : L"按住左键拖出要找的图片　·　右键或 Esc 取消";
}

bool CaptureOverlay::Open(ResultSink onResult, HWND hidden) {
  if (Handle()) {
    if (ready_) SetForegroundWindow(Handle());
    return true;
  }
  onResult_ = std::move(onResult);
  picking_ = false;
  return OpenFrozen(hidden);
}

bool CaptureOverlay::OpenForPicking(PointSink onPoint, AreaSink onArea, HWND hidden) {
  if (Handle()) {
    if (ready_) SetForegroundWindow(Handle());
    return true;
  }
  onPoint_ = std::move(onPoint);
  onArea_ = std::move(onArea);
  picking_ = true;
  marks_.clear();
  areaFrame_.reset();
  return OpenFrozen(hidden);
}

bool CaptureOverlay::OpenFrozen(HWND hidden) {
  screenWidth_ = GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = GetSystemMetrics(SM_CYSCREEN);
  selection_ = {};
  ready_ = false;
  if (!RegisterWindowClass(kClassName, nullptr, nullptr) || !RegisterEdgeClass()) return false;
  const RECT place{0, 0, screenWidth_, screenHeight_};
  // Made hidden; it shows once the screen is frozen.
  if (!CreateTopLevel(kClassName, L"单击右键结束", WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, place, nullptr)) {
    return false;
  }
  if (hidden && IsWindowVisible(hidden)) {
    hidden_ = hidden;
    ShowWindow(hidden_, SW_HIDE);
  }
  // The windows the editor covered repaint themselves, each in its own
  // time: give them a moment before the picture is taken.
  freezeTimer_.Start(Handle(), kFreezeTimerId, hidden_ ? kRepaintWaitMs : 1);
  return true;
}

void CaptureOverlay::Freeze() {
  freezeTimer_.Stop();
  // The screen as it is now, before the overlay shows.
  frozen_ = {};
  if (!SystemGraphics().CopyShown(0, {0, 0, screenWidth_, screenHeight_}, frozen_) ||
      (frozenFile_ = WriteBitmap24(frozen_)).size() <= 54) {
    Close();
    return;
  }
  hintAtBottom_ = false;
  PlaceHint(false);
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
  SetFocus(Handle());
  ready_ = true;
}

void CaptureOverlay::Close() {
  timer_.Stop();
  freezeTimer_.Stop();
  if (Handle()) DestroyWindow(Handle());
  // The frozen screen and its bitmap file (about 50 MB at 4K) serve only
  // while the overlay shows.
  frozen_ = {};
  std::vector<std::uint8_t>().swap(frozenFile_);
}

void CaptureOverlay::OnDestroyed() {
  ready_ = false;
  // Two pictures of the whole screen: tens of megabytes at 4K.
  frozen_ = {};
  std::vector<std::uint8_t>().swap(frozenFile_);
  if (HWND back = hidden_) {
    hidden_ = nullptr;
    ShowWindow(back, SW_SHOW);
    SetForegroundWindow(back);
  }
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
  if (frozenFile_.size() > 54) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(frozenFile_.data() + 14);
    SetDIBitsToDevice(dc, 0, 0, frozen_.width, frozen_.height, 0, 0, 0, frozen_.height, frozenFile_.data() + 54,
                      info, DIB_RGB_COLORS);
    PaintMarks(dc);
    PaintHint(dc);
  }
  EndPaint(Handle(), &ps);
}

// The hint is drawn over the frozen picture only: a capture cuts the
// picture itself, so the hint never becomes part of a template.
void CaptureOverlay::PlaceHint(bool atBottom) {
  const int dpi = WindowDpi(Handle());
  HDC dc = GetDC(Handle());
  HGDIOBJ old = SelectObject(dc, fonts_.At(dpi * 3 / 2));
  RECT text{0, 0, screenWidth_, 0};
  const std::wstring hint = HintText();
  DrawTextW(dc, hint.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  const int padX = Scale(14, dpi), padY = Scale(8, dpi), margin = Scale(24, dpi);
  const int width = text.right - text.left + 2 * padX, height = text.bottom - text.top + 2 * padY;
  const int left = (screenWidth_ - width) / 2;
  const int top = atBottom ? screenHeight_ - margin - height : margin;
  hintPlace_ = {left, top, left + width, top + height};
  hintAtBottom_ = atBottom;
}

// Each picked point in a red ring with a white one inside, the pixel itself
// left to be seen; drawn over the picture, never into what is read.
void CaptureOverlay::PaintMarks(HDC dc) {
  const int dpi = WindowDpi(Handle());
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  for (const Point& p : marks_) {
    for (int ring = 1; ring <= 2; ++ring) {
      const int r = Scale(ring + 1, dpi);
      const RECT box{p.x - r, p.y - r, p.x + r + 1, p.y + r + 1};
      FrameRect(dc, &box, ring == 1 ? white : red);
    }
  }
  DeleteObject(red);
  DeleteObject(white);
}

void CaptureOverlay::PaintHint(HDC dc) {
  HBRUSH back = CreateSolidBrush(RGB(255, 255, 225));
  FillRect(dc, &hintPlace_, back);
  DeleteObject(back);
  HBRUSH frame = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(dc, &hintPlace_, frame);
  DeleteObject(frame);
  HGDIOBJ old = SelectObject(dc, fonts_.At(WindowDpi(Handle()) * 3 / 2));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT text = hintPlace_;
  const std::wstring hint = HintText();
  DrawTextW(dc, hint.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

void CaptureOverlay::OnMouseMove(POINT at) {
  if (!ready_ || !PtInRect(&hintPlace_, at)) return;
  // Out of the way of what the user wants to see under it.
  InvalidateRect(Handle(), &hintPlace_, FALSE);
  PlaceHint(!hintAtBottom_);
  InvalidateRect(Handle(), &hintPlace_, FALSE);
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
  // While picking every press starts afresh: a click inside the area is a
  // point, not a collision with its frame.
  if (picking_) selection_ = {};
  if (selection_.Press({at.x, at.y}) == CaptureSelection::PressResult::kCollision) {
    SetWindowTextW(Handle(), L"碰撞!");
    ShowEdges(false);
    return;
  }
  MoveEdgesTo(selection_.Edges());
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
  if (picking_) {
    OnPickRelease(at, released);
    return;
  }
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

namespace {

struct WindowSearch {
  POINT at;
  HWND overlay;
  HWND found = nullptr;
};

BOOL CALLBACK TakeWindowUnder(HWND window, LPARAM param) {
  auto& s = *reinterpret_cast<WindowSearch*>(param);
  RECT r;
  if (window == s.overlay || !IsWindowVisible(window) || IsIconic(window) || !GetWindowRect(window, &r) ||
      !PtInRect(&r, s.at)) {
    return TRUE;
  }
  s.found = window;
  return FALSE;
}

// The top-level window shown under `at`, the overlay and hidden windows
// skipped (EnumWindows goes from the top of the Z order down): what the
// screen showed there when it was frozen.
HWND TopLevelWindowUnder(Point at, HWND overlay) {
  WindowSearch search{{at.x, at.y}, overlay};
  EnumWindows(TakeWindowUnder, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

void CaptureOverlay::MoveEdgesTo(const std::array<Place, 4>& places) {
  for (int i = 0; i < 4; ++i) {
    SetWindowPos(edges_[i], nullptr, places[i].left, places[i].top, places[i].width, places[i].height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CaptureOverlay::OnPickRelease(POINT at, const CaptureSelection::ReleaseResult& released) {
  const std::optional<Rect> inside = ClampToScreen(released.capture, frozen_.width, frozen_.height);
  if (inside) {
    // A drag: the area, its frame left where the drag left it.
    areaFrame_ = selection_.Frame();
    ShowEdges(true);
    if (onArea_) onArea_(*inside, TopLevelWindowUnder({inside->left, inside->top}, Handle()));
    return;
  }
  // A click: the frame goes back to the area (or away), the point is marked.
  if (areaFrame_) {
    MoveEdgesTo(FrameEdges(*areaFrame_));
    ShowEdges(true);
  } else {
    ShowEdges(false);
  }
  if (at.x < 0 || at.y < 0 || at.x >= frozen_.width || at.y >= frozen_.height) return;
  // One place is one point of a pattern.
  if (std::find(marks_.begin(), marks_.end(), Point{at.x, at.y}) != marks_.end()) return;
  const std::uint8_t* bgr = frozen_.At(at.x, at.y);
  marks_.push_back({at.x, at.y});
  const int r = Scale(4, WindowDpi(Handle()));
  const RECT around{at.x - r, at.y - r, at.x + r + 1, at.y + r + 1};
  InvalidateRect(Handle(), &around, FALSE);
  if (onPoint_) onPoint_({at.x, at.y}, Rgb{bgr[2], bgr[1], bgr[0]});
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
      if (ready_) OnPress(at);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(at);
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId) OnTick();
      if (wParam == kFreezeTimerId) Freeze();
      return 0;
    case WM_LBUTTONUP:
      if (ready_) OnRelease(at);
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

// The system graphics adapter on windows of this process, where Wine can
// also draw a covered window: what counts as covered, and that both ways of
// taking pixels give the window's own picture.
#include <windows.h>

#include <gtest/gtest.h>

#include "automation/image/graphics_port.h"
#include "automation/image/window_capture.h"

namespace vorrel {
namespace {

constexpr COLORREF kLeft = RGB(200, 30, 40);
constexpr COLORREF kRight = RGB(20, 160, 90);

// The halves trade colours (a window whose picture changed).
bool swapped = false;

// Left half one colour, right half another, whether painted or printed.
void Draw(HWND hwnd, HDC dc) {
  RECT r;
  GetClientRect(hwnd, &r);
  RECT left = r, right = r;
  left.right = right.left = r.right / 2;
  HBRUSH a = CreateSolidBrush(swapped ? kRight : kLeft), b = CreateSolidBrush(swapped ? kLeft : kRight);
  FillRect(dc, &left, a);
  FillRect(dc, &right, b);
  DeleteObject(a);
  DeleteObject(b);
}

LRESULT CALLBACK HalvesProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    Draw(hwnd, BeginPaint(hwnd, &ps));
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_PRINTCLIENT) {
    Draw(hwnd, reinterpret_cast<HDC>(wp));
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Painted for WM_PAINT only: asked to print itself, it draws nothing (as,
// under Wine, any window of another process).
LRESULT CALLBACK PaintOnlyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PRINTCLIENT || msg == WM_PRINT) return 0;
  return HalvesProc(hwnd, msg, wp, lp);
}

ATOM RegisterHalves(WNDPROC proc, const wchar_t* name) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = name;
  return RegisterClassW(&wc);
}

// A window painted in halves; with a parent, a child at (x, y) of its client
// area.
HWND MakeWindow(int x, int y, int width, int height, HWND parent = nullptr, bool paintOnly = false) {
  static const ATOM atoms[] = {RegisterHalves(HalvesProc, L"VorrelHalves"),
                               RegisterHalves(PaintOnlyProc, L"VorrelHalvesPaintOnly")};
  (void)atoms;
  const DWORD style = (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
  HWND hwnd = CreateWindowExW(0, paintOnly ? L"VorrelHalvesPaintOnly" : L"VorrelHalves", L"halves", style, x, y,
                              width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  UpdateWindow(hwnd);
  return hwnd;
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

// Blue, green, red of the pixel at (x, y).
COLORREF At(const Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return RGB(p[2], p[1], p[0]);
}

// The bottom-right corner of the screen: no probe window of the other tests
// goes there, so tests running at the same time do not cover these.
COLORREF At(const PixelView& view, int x, int y) {
  const std::uint8_t* p = view.At(x, y);
  return RGB(p[2], p[1], p[0]);
}

TEST(GraphicsWindows, CoveredWindowsAreToldAndDrawnBySystem) {
  HWND window = MakeWindow(1020, 880, 200, 100);
  Pump();
  GraphicsPort& graphics = SystemGraphics();
  ClientView view;
  ASSERT_TRUE(graphics.DescribeClient(reinterpret_cast<WindowHandle>(window), view));
  EXPECT_EQ(view.width, 200);
  EXPECT_EQ(view.height, 100);
  EXPECT_FALSE(view.minimised);
  EXPECT_FALSE(view.covered);

  Image shown;
  ASSERT_TRUE(graphics.CopyShown(reinterpret_cast<WindowHandle>(window), {0, 0, 200, 100}, shown));
  EXPECT_EQ(At(shown, 10, 50), kLeft);
  EXPECT_EQ(At(shown, 190, 50), kRight);

  // A window made later lies above it, over its right half.
  HWND cover = MakeWindow(1100, 900, 120, 40);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  ASSERT_TRUE(graphics.DescribeClient(reinterpret_cast<WindowHandle>(window), view));
  EXPECT_TRUE(view.covered);
  Image drawn;
  ASSERT_TRUE(graphics.Render(reinterpret_cast<WindowHandle>(window), {100, 0, 200, 100}, drawn));
  ASSERT_EQ(drawn.width, 100);
  EXPECT_EQ(At(drawn, 60, 30), kRight);  // under the cover
  EXPECT_EQ(At(drawn, 0, 0), kRight);

  Rect rect{0, 0, 1919, 1079};
  Image captured;
  EXPECT_EQ(CaptureWindow(graphics, reinterpret_cast<WindowHandle>(window), rect, 3, 0, captured), kCaptured);
  EXPECT_EQ(rect, (Rect{0, 0, 199, 99}));
  EXPECT_EQ(At(captured, 160, 30), kRight);  // the window's own pixels, not the cover's

  // The two parts of the description tell the same; a capture left in its
  // surface, through a memo taken before the cover came, sees the cover
  // once the memo (and the list of top-level windows, which answers for a
  // top-level window) is too old, and then draws the window.
  Rect place;
  bool lookedAbove = true;
  ASSERT_TRUE(graphics.DescribePlace(reinterpret_cast<WindowHandle>(window), view, place, lookedAbove));
  EXPECT_FALSE(lookedAbove);
  EXPECT_FALSE(view.covered);
  EXPECT_TRUE(graphics.SomethingAbove(reinterpret_cast<WindowHandle>(window), place));
  CoverMemo memo{reinterpret_cast<WindowHandle>(window), place, false, 1000, true};
  SurfaceSlot surface;
  PixelView pixels;
  rect = {0, 0, 1919, 1079};
  EXPECT_EQ(CaptureWindowInPlace(graphics, reinterpret_cast<WindowHandle>(window), rect, surface, pixels, &memo,
                                 1000 + kCoverMemoMs),
            kCaptured);
  ASSERT_EQ(pixels.width, 200);
  ASSERT_EQ(pixels.pixelBytes, 4);
  EXPECT_EQ(At(pixels, 160, 30), kRight);
  EXPECT_EQ(At(pixels, 100, 30), kRight) << "the cover's left half, not the window's own right half";
  EXPECT_EQ(At(pixels, 10, 50), kLeft);

  DestroyWindow(cover);
  Pump();
  ASSERT_TRUE(graphics.DescribeClient(reinterpret_cast<WindowHandle>(window), view));
  EXPECT_FALSE(view.covered);
  EXPECT_FALSE(graphics.SomethingAbove(reinterpret_cast<WindowHandle>(window), place));
  // Uncovered: copied as shown, left in the surface.
  rect = {0, 0, 1919, 1079};
  EXPECT_EQ(CaptureWindowInPlace(graphics, reinterpret_cast<WindowHandle>(window), rect, surface, pixels, &memo,
                                 2000 + kCoverMemoMs),
            kCaptured);
  ASSERT_EQ(pixels.width, 200);
  EXPECT_EQ(At(pixels, 100, 30), kRight);
  EXPECT_EQ(At(pixels, 190, 50), kRight);
  EXPECT_EQ(At(pixels, 10, 50), kLeft);
  DestroyWindow(window);
  EXPECT_FALSE(graphics.DescribeClient(reinterpret_cast<WindowHandle>(window), view));
}

TEST(GraphicsWindows, OffScreenPartsCountAsCoveredAndMinimisedWindowsAreNotCaptured) {
  HWND window = MakeWindow(-50, 200, 200, 100);
  Pump();
  ClientView view;
  ASSERT_TRUE(SystemGraphics().DescribeClient(reinterpret_cast<WindowHandle>(window), view));
  EXPECT_TRUE(view.covered);
  ShowWindow(window, SW_MINIMIZE);
  Pump();
  Rect rect{0, 0, 100, 100};
  Image image;
  EXPECT_EQ(CaptureWindow(SystemGraphics(), reinterpret_cast<WindowHandle>(window), rect, 3, 0, image),
            kCaptureMinimised);
  DestroyWindow(window);
}

// A child's pixels, read from its top-level window at the child's place and
// from the screen at its place there. The bottom-left corner of the screen:
// no probe window of the other tests goes there.
TEST(GraphicsWindows, AChildIsCopiedFromItsTopLevelWindowOrTheScreen) {
  HWND parent = MakeWindow(20, 920, 300, 90);
  HWND child = MakeWindow(40, 20, 160, 50, parent);
  Pump();
  GraphicsPort& graphics = SystemGraphics();
  ClientView view;
  ASSERT_TRUE(graphics.DescribeClient(reinterpret_cast<WindowHandle>(child), view));
  EXPECT_EQ(view.width, 160);
  EXPECT_FALSE(view.covered);
  for (const bool fromScreen : {false, true}) {
    Image image;
    const Rect area{70, 10, 100, 40};  // across the middle of the child
    ASSERT_TRUE(fromScreen ? graphics.CopyScreen(reinterpret_cast<WindowHandle>(child), area, image)
                           : graphics.CopyShown(reinterpret_cast<WindowHandle>(child), area, image))
        << fromScreen;
    ASSERT_EQ(image.width, 30);
    ASSERT_EQ(image.height, 30);
    EXPECT_EQ(At(image, 0, 0), kLeft) << fromScreen;
    EXPECT_EQ(At(image, 9, 29), kLeft) << fromScreen;
    EXPECT_EQ(At(image, 10, 0), kRight) << fromScreen;
    EXPECT_EQ(At(image, 29, 29), kRight) << fromScreen;
  }

  // Moved half out of its parent's client area, part of it cannot show.
  SetWindowPos(child, nullptr, 200, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ASSERT_TRUE(graphics.DescribeClient(reinterpret_cast<WindowHandle>(child), view));
  EXPECT_TRUE(view.covered);
  DestroyWindow(parent);
}


// An automation object captures again and again: the drawing surface and
// the pixel memory of one capture serve the next of the same size, and
// every capture still shows the window as it is now.
TEST(GraphicsWindows, KeptSurfaceServesTheNextCaptureOfTheSameSize) {
  HWND window = MakeWindow(1000, 700, 200, 100);
  Pump();
  const auto handle = reinterpret_cast<WindowHandle>(window);
  SurfaceSlot surface;
  Image image;
  Rect rect{0, 0, 1919, 1079};
  ASSERT_EQ(CaptureWindow(SystemGraphics(), handle, rect, 3, 0, image, &surface), kCaptured);
  ASSERT_NE(surface, nullptr);
  const CaptureSurface* kept = surface.get();
  const std::uint8_t* memory = image.pixels.data();
  EXPECT_EQ(At(image, 10, 50), kLeft);
  EXPECT_EQ(At(image, 190, 50), kRight);

  swapped = true;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  Pump();
  rect = {0, 0, 1919, 1079};
  ASSERT_EQ(CaptureWindow(SystemGraphics(), handle, rect, 3, 0, image, &surface), kCaptured);
  EXPECT_EQ(surface.get(), kept);
  EXPECT_EQ(image.pixels.data(), memory);
  EXPECT_EQ(At(image, 10, 50), kRight);
  EXPECT_EQ(At(image, 190, 50), kLeft);

  // Another size: a surface of that size, and the pixels of that area.
  rect = {90, 10, 129, 19};
  ASSERT_EQ(CaptureWindow(SystemGraphics(), handle, rect, 3, 0, image, &surface), kCaptured);
  ASSERT_EQ(image.width, 40);
  ASSERT_EQ(image.height, 10);
  EXPECT_EQ(image.pixels.size(), 40u * 10 * 3);
  EXPECT_EQ(At(image, 9, 5), kRight);
  EXPECT_EQ(At(image, 10, 5), kLeft);
  swapped = false;
  DestroyWindow(window);
}

// Copies from one thread keep the DC of the window copied last for the
// next copy: each copy still shows the window asked for, as it is now,
// whichever window came before, and a window that closed is no longer
// copied while the next one is. Left of the bottom-right corner.
TEST(GraphicsWindows, EachCopyShowsItsOwnWindowAsItIsNow) {
  HWND first = MakeWindow(700, 900, 100, 60);
  HWND second = MakeWindow(820, 900, 100, 60);
  Pump();
  GraphicsPort& graphics = SystemGraphics();
  for (int round = 0; round < 3; ++round) {
    for (HWND window : {first, first, second, first}) {
      Image image;
      ASSERT_TRUE(graphics.CopyShown(reinterpret_cast<WindowHandle>(window), {0, 0, 100, 60}, image));
      EXPECT_EQ(At(image, 10, 30), window == second && round == 1 ? kRight : kLeft) << round;
    }
    // Between rounds the second window's picture changes and back.
    swapped = round == 0;
    InvalidateRect(second, nullptr, TRUE);
    UpdateWindow(second);
    Pump();
  }
  swapped = false;
  Image image;
  ASSERT_TRUE(graphics.CopyShown(reinterpret_cast<WindowHandle>(first), {0, 0, 100, 60}, image));
  DestroyWindow(first);
  Pump();
  EXPECT_FALSE(graphics.CopyShown(reinterpret_cast<WindowHandle>(first), {0, 0, 100, 60}, image));
  ASSERT_TRUE(graphics.CopyShown(reinterpret_cast<WindowHandle>(second), {0, 0, 100, 60}, image));
  EXPECT_EQ(At(image, 90, 30), kRight);
  DestroyWindow(second);
  ReleaseThreadCaptureResources();
}

// A covered window that the system cannot draw is taken as it shows: its
// uncovered part as it is now, never the pixels an earlier capture left in
// the kept surface, and never a blank searched as if it were the window.
TEST(GraphicsWindows, ACoveredWindowTheSystemCannotDrawIsTakenAsItShows) {
  HWND window = MakeWindow(1000, 560, 200, 100, nullptr, true);
  Pump();
  const auto handle = reinterpret_cast<WindowHandle>(window);
  SurfaceSlot surface;
  PixelView pixels;
  Rect rect{0, 0, 1919, 1079};
  ASSERT_EQ(CaptureWindowInPlace(SystemGraphics(), handle, rect, surface, pixels), kCaptured);
  EXPECT_EQ(At(pixels, 10, 50), kLeft);

  // The picture changes, and a window comes over the bottom-right corner.
  swapped = true;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  HWND cover = MakeWindow(1150, 620, 100, 100);
  SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  Image drawn;
  EXPECT_FALSE(SystemGraphics().Render(handle, {0, 0, 200, 100}, drawn));
  rect = {0, 0, 1919, 1079};
  ASSERT_EQ(CaptureWindowInPlace(SystemGraphics(), handle, rect, surface, pixels), kCaptured);
  ASSERT_EQ(pixels.width, 200);
  EXPECT_EQ(At(pixels, 10, 50), kRight);
  EXPECT_EQ(At(pixels, 140, 20), kLeft);
  Image image;
  rect = {0, 0, 1919, 1079};
  ASSERT_EQ(CaptureWindow(SystemGraphics(), handle, rect, 3, 0, image), kCaptured);
  EXPECT_EQ(At(image, 10, 50), kRight);
  swapped = false;
  DestroyWindow(cover);
  DestroyWindow(window);
}

}  // namespace
}  // namespace vorrel

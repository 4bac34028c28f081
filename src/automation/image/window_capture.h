// The window capture of our plug-in library: the client area of a window,
// or a rectangle of it, as an Image.
#pragma once

#include <cstdint>
#include <string>

#include "automation/image/graphics_port.h"

namespace vorrel {

enum CaptureCode : int {
  kCaptured = 1,
  kCaptureNoWindow = -1,
  kCaptureMinimised = -2,  // a minimised window has no client area to take
  kCaptureOutside = -3,    // the rectangle lies outside the client area
  kCaptureFailed = -4,     // the system gave no pixels
  kCaptureCancelled = -5,  // the caller no longer wants it: nothing to tell anyone
};

// `rect` is in client coordinates with right and bottom inclusive. It is
// clipped to the client area and, on success, narrowed to what was captured.
// An uncovered window is copied as shown (read from its top-level window,
// else from the screen); a covered one is drawn by the system, falling back
// to what is shown when the system cannot draw it.
// The display mode and the option are the binding's; every mode captures the
// same way. Returns a CaptureCode. `image` and `surface` (when given) are
// reused: capturing an area of the same size again allocates nothing.
int CaptureWindow(GraphicsPort& graphics, WindowHandle window, Rect& rect, int displayMode, int option, Image& image,
                  SurfaceSlot* surface = nullptr);

// What a caller capturing one window again and again remembers of the
// windows above it: looking at them costs most of a small capture.
struct CoverMemo {
  WindowHandle window = 0;
  Rect onScreen{};  // the client area on the screen when looked
  bool above = false;
  std::int64_t atMs = 0;
  bool valid = false;
};

// How long an answer about the windows above serves while the window stays
// where it is: a window that comes to cover it is noticed this much later
// at most. A move, a new size, minimising or hiding is noticed at once.
constexpr int kCoverMemoMs = 250;

// DescribeClient through the port's two parts, the windows above taken from
// `memo` while it is younger than kCoverMemoMs and the window's client area
// lies where it lay on the screen (`nowMs`: a clock in milliseconds).
bool DescribeRemembering(GraphicsPort& graphics, WindowHandle window, ClientView& view, CoverMemo& memo,
                         std::int64_t nowMs);

// The same, but the pixels stay in the surface kept in `surface` (see
// GraphicsPort::CaptureInPlace), shown by `view` until the surface is used
// again; an empty view unless the result is kCaptured. Capturing an area of
// the same size again allocates nothing and copies the pixels once.
// With a `memo`, the window is described through it (DescribeRemembering).
int CaptureWindowInPlace(GraphicsPort& graphics, WindowHandle window, Rect& rect, SurfaceSlot& surface,
                         PixelView& view, CoverMemo* memo = nullptr, std::int64_t nowMs = 0);

// Why a capture failed, for the user.
std::string CaptureFailureReason(int code);

}  // namespace vorrel

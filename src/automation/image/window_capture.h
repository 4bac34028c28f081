// The window capture of our plug-in library: the client area of a window,
// or a rectangle of it, as an Image.
#pragma once

#include <cstdint>
#include <optional>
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
// windows above it, where the port's list of top-level windows does not
// answer (a child window): looking at them costs most of a small capture.
struct CoverMemo {
  WindowHandle window = 0;
  Rect onScreen{};  // the client area on the screen when looked
  bool above = false;
  std::int64_t atMs = 0;
  bool valid = false;
  // The covered window the system last failed to draw, and when: while
  // that is younger than kUndrawnMemoMs it is copied as it shows at once.
  WindowHandle undrawn = 0;
  std::int64_t undrawnAtMs = 0;
};

// How long a window the system did not draw is copied as it shows without
// asking the system again: under Wine the system never draws a window of
// another process, and asking costs a message to it, a fill and a look at
// every pixel of a surface of its whole client area.
constexpr int kUndrawnMemoMs = 2000;

// How long an answer about the windows above serves while the window stays
// where it is: a window that comes to cover it is noticed this much later
// at most. A move, a new size, minimising or hiding is noticed at once.
constexpr int kCoverMemoMs = 250;

// Whether a top-level window shown before `window` in the port's list of
// top-level windows (TopLevels) lies over `onScreen`, the list taken anew
// when it is kCoverMemoMs old (`nowMs`: a clock in milliseconds), or when
// `window` is not in it; nullopt when the port lists nothing or `window`
// is not in a new list either. Every capture through the port shares the
// one list: 88 workers make one list a quarter second, not 88.
std::optional<bool> ShownAboveTopLevel(GraphicsPort& graphics, WindowHandle window, const Rect& onScreen,
                                       std::int64_t nowMs);

// DescribeClient through the port's two parts: the windows above a
// top-level window from ShownAboveTopLevel, those of any other from `memo`
// while it is younger than kCoverMemoMs and the window's client area lies
// where it lay on the screen.
bool DescribeRemembering(GraphicsPort& graphics, WindowHandle window, ClientView& view, CoverMemo& memo,
                         std::int64_t nowMs);

// What a caller of CaptureWindowInPlace does around the taking of the
// pixels.
class CaptureSteps {
 public:
  virtual ~CaptureSteps() = default;
  // Once the window is described, before any pixel is taken (the memory
  // they take may be counted here); false gives the capture up
  // (kCaptureCancelled).
  virtual bool Reserve(const ClientView& /*view*/) { return true; }
  // Takes the pixels; by default through the port on the calling thread.
  virtual bool Take(GraphicsPort& graphics, CaptureWay way, WindowHandle window, const Rect& area, SurfaceSlot& surface,
                    PixelView& view) {
    return graphics.CaptureInPlace(way, window, area, surface, view);
  }
};

// The same, but the pixels stay in the surface kept in `surface` (see
// GraphicsPort::CaptureInPlace), shown by `view` until the surface is used
// again; an empty view unless the result is kCaptured. Capturing an area of
// the same size again allocates nothing and copies the pixels once.
// With a `memo`, the window is described through it (DescribeRemembering),
// and a covered window the system did not draw is copied as it shows for
// kUndrawnMemoMs; with `steps`, the pixels are taken as they say.
int CaptureWindowInPlace(GraphicsPort& graphics, WindowHandle window, Rect& rect, SurfaceSlot& surface, PixelView& view,
                         CoverMemo* memo = nullptr, std::int64_t nowMs = 0, CaptureSteps* steps = nullptr);

// Why a capture failed, for the user.
std::string CaptureFailureReason(int code);

}  // namespace vorrel

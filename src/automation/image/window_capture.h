// The window capture of our plug-in library: the client area of a window,
// or a rectangle of it, as an Image.
#pragma once

#include <string>

#include "automation/image/graphics_port.h"

namespace vorrel {

enum CaptureCode : int {
  kCaptured = 1,
  kCaptureNoWindow = -1,
  kCaptureMinimised = -2,  // a minimised window has no client area to take
  kCaptureOutside = -3,    // the rectangle lies outside the client area
  kCaptureFailed = -4,     // the system gave no pixels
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

// The same, but the pixels stay in the surface kept in `surface` (see
// GraphicsPort::CaptureInPlace), shown by `view` until the surface is used
// again; an empty view unless the result is kCaptured. Capturing an area of
// the same size again allocates nothing and copies the pixels once.
int CaptureWindowInPlace(GraphicsPort& graphics, WindowHandle window, Rect& rect, SurfaceSlot& surface,
                         PixelView& view);

// Why a capture failed, for the user.
std::string CaptureFailureReason(int code);

}  // namespace vorrel

#include "automation/image/window_capture.h"

#include <algorithm>

namespace vorrel {

int CaptureWindow(GraphicsPort& graphics, WindowHandle window, Rect& rect, int /*displayMode*/, int /*option*/,
                  Image& image, SurfaceSlot* surface) {
  ClientView view;
  if (!graphics.DescribeClient(window, view)) return kCaptureNoWindow;
  if (view.minimised) return kCaptureMinimised;
  const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, view.width - 1),
                     std::min(rect.bottom, view.height - 1)};
  if (clipped.left > clipped.right || clipped.top > clipped.bottom) return kCaptureOutside;

  const Rect area{clipped.left, clipped.top, clipped.right + 1, clipped.bottom + 1};
  auto fits = [&] {
    return image.Whole() && image.width == area.right - area.left && image.height == area.bottom - area.top;
  };
  auto copyShown = [&] {
    return (graphics.CopyShown(window, area, image, surface) && fits()) ||
           (graphics.CopyScreen(window, area, image, surface) && fits());
  };
  bool ok = view.covered ? graphics.Render(window, area, image, surface) && fits() : copyShown();
  // A covered window the system cannot draw (e.g. one of another process
  // under Wine) is still worth searching where it shows.
  if (!ok && view.covered) ok = copyShown();
  if (!ok) ok = !view.covered && graphics.Render(window, area, image, surface) && fits();
  if (!ok) {
    // Empty, but its memory stays for the next capture.
    image.width = image.height = 0;
    image.pixels.clear();
    return kCaptureFailed;
  }
  rect = clipped;
  return kCaptured;
}

std::string CaptureFailureReason(int code) {
  switch (code) {
    case kCaptureNoWindow: return "窗口不存在";
    case kCaptureMinimised: return "窗口已最小化";
    case kCaptureOutside: return "找图范围不在窗口客户区内";
    default: return "系统没有给出窗口画面";
  }
}

}  // namespace vorrel

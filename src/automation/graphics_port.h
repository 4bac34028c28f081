// What the image search needs from the system's graphics: a window's client
// pixels, taken either as the screen shows them or drawn by the window
// itself, and the system's image decoder. The Windows adapter
// (graphics_win32.cpp) is thin; the choice between the two ways of taking
// pixels is made by CaptureWindow (window_capture.h) and tested with a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "automation/image.h"
#include "automation/window_system.h"

namespace vorrel {

struct ClientView {
  int width = 0;  // client area size in pixels
  int height = 0;
  bool minimised = false;
  // Part of the client area is hidden: another window lies above it, or it
  // reaches beyond the screen.
  bool covered = false;
};

class GraphicsPort {
 public:
  virtual ~GraphicsPort() = default;
  // false when `window` is not a window.
  virtual bool DescribeClient(WindowHandle window, ClientView& view) = 0;
  // `area`: client coordinates, right and bottom exclusive, inside the client
  // area. Copies what the screen shows there: exact and fast, but only
  // right for a part of the window that nothing covers.
  virtual bool CopyShown(WindowHandle window, const Rect& area, Image& image) = 0;
  // Has the system draw the window's client area off screen, so covered
  // parts come out too, then cuts `area` out of it.
  virtual bool Render(WindowHandle window, const Rect& area, Image& image) = 0;
  // Any image format the system reads, as a 24-bit Image; nullopt otherwise,
  // and also for a picture larger than `largest`, which is then never
  // decoded.
  virtual std::optional<Image> Decode(std::span<const std::uint8_t> bytes, ImageSize largest) = 0;
};

// The real one (Windows build only).
GraphicsPort& SystemGraphics();

}  // namespace vorrel

// What the image search needs from the system's graphics: a window's client
// pixels, taken either as the screen shows them or drawn by the window
// itself, and the system's image decoder. The Windows adapter
// (graphics_win32.cpp) is thin; the choice between the two ways of taking
// pixels is made by CaptureWindow (window_capture.h) and tested with a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "automation/image/image.h"
#include "automation/window_system.h"

namespace vorrel {

struct ClientView {
  int width = 0;  // client area size in pixels
  int height = 0;
  bool minimised = false;
  // Part of the client area is hidden: another window lies above it, or it
  // reaches beyond the screen.
  bool covered = false;
  // A top-level window, no child of another, where the port says so.
  bool topLevel = false;
};

// A top-level window as the system lists them, front to back.
struct TopLevelWindow {
  WindowHandle window = 0;
  bool shown = false;  // visible and not minimised
  Rect rect{};         // on the screen, right and bottom exclusive; only where shown
};

// What a port listed of the top-level windows lately, for every caller of
// the port to share (window_capture.h). A copy of a port lists anew.
struct TopLevelList {
  TopLevelList() = default;
  TopLevelList(const TopLevelList&) {}
  TopLevelList& operator=(const TopLevelList&) { return *this; }
  std::mutex lock;
  std::vector<TopLevelWindow> windows;
  std::int64_t atMs = 0;
  bool valid = false;
};

// The system's drawing surface a caller keeps between captures (a DIB
// section in a memory DC), so that capturing an area of the same size again
// creates nothing. Made, used and replaced by the port alone; one caller
// (one thread) at a time.
class CaptureSurface {
 public:
  virtual ~CaptureSurface() = default;
  // The memory it holds.
  virtual std::size_t Bytes() const = 0;
};
using SurfaceSlot = std::unique_ptr<CaptureSurface>;

// The ways of taking a window's pixels: CopyShown, CopyScreen, Render.
enum class CaptureWay { kShown, kScreen, kRender };

// The pixel operations write into `image` in place: when it already holds
// an image of the same size, its memory is used again. Given a `surface`
// slot they keep their drawing surface there for the next call.
class GraphicsPort {
 public:
  virtual ~GraphicsPort() = default;
  // false when `window` is not a window.
  virtual bool DescribeClient(WindowHandle window, ClientView& view) = 0;
  // DescribeClient in two parts, for a caller that remembers the second
  // (see DescribeRemembering in window_capture.h). The first: everything
  // but the windows above, whose look costs most (under Wine a round trip
  // to its server for each); `view.covered` then says only whether the
  // window is hidden, clipped by its ancestors or reaches off the screen,
  // and `onScreen` is its client area on the screen. `lookedAbove`: the
  // windows above were looked at too, and `view` is DescribeClient's whole
  // answer, as in this base form.
  virtual bool DescribePlace(WindowHandle window, ClientView& view, Rect& onScreen, bool& lookedAbove) {
    lookedAbove = true;
    onScreen = {};
    return DescribeClient(window, view);
  }
  // The second: whether anything shown lies above the window within
  // `onScreen` (as DescribePlace gave it).
  virtual bool SomethingAbove(WindowHandle /*window*/, const Rect& /*onScreen*/) { return false; }
  // The top-level windows, front to back: for a top-level window one list
  // answers what lies above it, and one list serves every window (see
  // TopLevels). False where the port cannot list them.
  virtual bool ListTopLevel(std::vector<TopLevelWindow>& /*windows*/) { return false; }
  // `area`: client coordinates, right and bottom exclusive, inside the client
  // area. Copies what is shown there, read from the window's top-level
  // window at the window's place in it: exact and fast, but only right for
  // a part of the window that nothing covers. The top-level window, not the
  // window itself: a system need not let one process read the pixels of
  // another's child window, but shows them in its top-level window.
  // Window 0 copies from the screen.
  virtual bool CopyShown(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface = nullptr) = 0;
  // The same read from the screen at the window's place on it, for when the
  // top-level window gives no pixels. A system without a screen to read
  // gives false.
  virtual bool CopyScreen(WindowHandle /*window*/, const Rect& /*area*/, Image& /*image*/,
                          SurfaceSlot* /*surface*/ = nullptr) {
    return false;
  }
  // Has the system draw the window's client area off screen, so covered
  // parts come out too, then cuts `area` out of it.
  virtual bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface = nullptr) = 0;
  // Takes `area` the given way, but leaves the pixels where the system put
  // them, in the surface kept in `surface`: `view` then shows them there
  // (4 bytes a pixel) until the surface is used again, and no pass turns
  // them into an Image. This base form takes them into an Image kept in
  // the slot.
  virtual bool CaptureInPlace(CaptureWay way, WindowHandle window, const Rect& area, SurfaceSlot& surface,
                              PixelView& view);
  // Any image format the system reads, as a 24-bit Image; nullopt otherwise,
  // and also for a picture larger than `largest`, which is then never
  // decoded.
  virtual std::optional<Image> Decode(std::span<const std::uint8_t> bytes, ImageSize largest) = 0;

  // ListTopLevel's last answer, kept for all who capture through this port.
  TopLevelList& TopLevels() { return topLevels_; }

 private:
  TopLevelList topLevels_;
};

// The real one (Windows build only).
GraphicsPort& SystemGraphics();
// What the real one keeps for the calling thread's next copy, given back:
// a thread that captured calls it before it ends.
void ReleaseThreadCaptureResources();

}  // namespace vorrel

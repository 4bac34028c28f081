#include "automation/image/window_capture.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace vorrel {
namespace {

// The choice between the ways of taking the pixels, whatever holds them:
// `take(way, area)` takes them and says whether pixels of the area's size
// came.
// `reserve(view)`, once the window is described and something is to be
// taken, may give the capture up. A covered window the system is known not
// to draw lately (`!drawable`) is copied as it shows first; `undrawn` tells
// whether the system was asked to draw a covered window and did not.
template <class Describe, class Take, class Reserve>
int CaptureBy(WindowHandle window, Rect& rect, Describe describe, Take take, Reserve reserve, bool drawable = true,
              bool* undrawn = nullptr) {
  ClientView view;
  if (!describe(window, view)) return kCaptureNoWindow;
  if (view.minimised) return kCaptureMinimised;
  const Rect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, view.width - 1),
                     std::min(rect.bottom, view.height - 1)};
  if (clipped.left > clipped.right || clipped.top > clipped.bottom) return kCaptureOutside;
  if (!reserve(view)) return kCaptureCancelled;

  const Rect area{clipped.left, clipped.top, clipped.right + 1, clipped.bottom + 1};
  auto copyShown = [&] { return take(CaptureWay::kShown, area) || take(CaptureWay::kScreen, area); };
  const bool drawFirst = view.covered && drawable;
  bool ok = drawFirst ? take(CaptureWay::kRender, area) : copyShown();
  if (undrawn) *undrawn = drawFirst && !ok;
  // A covered window the system cannot draw (e.g. one of another process
  // under Wine) is still worth searching where it shows.
  if (!ok && drawFirst) ok = copyShown();
  if (!ok && !drawFirst) ok = take(CaptureWay::kRender, area);
  if (!ok) return kCaptureFailed;
  rect = clipped;
  return kCaptured;
}

bool HasSizeOf(int width, int height, const Rect& area) {
  return width == area.right - area.left && height == area.bottom - area.top;
}

// An Image kept in a surface slot, for ports that only fill Images.
class ImageSurface final : public CaptureSurface {
 public:
  std::size_t Bytes() const override { return image.pixels.capacity(); }
  Image image;
};

}  // namespace

bool GraphicsPort::CaptureInPlace(CaptureWay way, WindowHandle window, const Rect& area, SurfaceSlot& surface,
                                  PixelView& view) {
  auto* kept = dynamic_cast<ImageSurface*>(surface.get());
  if (!kept) {
    surface.reset();
    auto made = std::make_unique<ImageSurface>();
    kept = made.get();
    surface = std::move(made);
  }
  Image& image = kept->image;
  const bool ok = way == CaptureWay::kShown    ? CopyShown(window, area, image)
                  : way == CaptureWay::kScreen ? CopyScreen(window, area, image)
                                               : Render(window, area, image);
  view = ok ? ViewOf(image) : PixelView{};
  return ok;
}

int CaptureWindow(GraphicsPort& graphics, WindowHandle window, Rect& rect, int /*displayMode*/, int /*option*/,
                  Image& image, SurfaceSlot* surface) {
  auto describe = [&](WindowHandle w, ClientView& v) { return graphics.DescribeClient(w, v); };
  const int code = CaptureBy(
      window, rect, describe,
      [&](CaptureWay way, const Rect& area) {
        const bool ok = way == CaptureWay::kShown    ? graphics.CopyShown(window, area, image, surface)
                        : way == CaptureWay::kScreen ? graphics.CopyScreen(window, area, image, surface)
                                                     : graphics.Render(window, area, image, surface);
        return ok && image.Whole() && HasSizeOf(image.width, image.height, area);
      },
      [](const ClientView&) { return true; });
  if (code == kCaptureFailed) {
    // Empty, but its memory stays for the next capture.
    image.width = image.height = 0;
    image.pixels.clear();
  }
  return code;
}

std::optional<bool> ShownAboveTopLevel(GraphicsPort& graphics, WindowHandle window, const Rect& onScreen,
                                       std::int64_t nowMs) {
  TopLevelList& list = graphics.TopLevels();
  const std::lock_guard<std::mutex> hold(list.lock);
  const auto take = [&] {
    list.windows.clear();
    list.valid = graphics.ListTopLevel(list.windows);
    list.atMs = nowMs;
    return list.valid;
  };
  bool taken = false;
  if (!list.valid || nowMs < list.atMs || nowMs - list.atMs >= kCoverMemoMs) {
    if (!take()) return std::nullopt;
    taken = true;
  }
  for (;;) {
    bool above = false;
    for (const TopLevelWindow& w : list.windows) {
      if (w.window == window) return above;
      above = above || (w.shown && std::max(w.rect.left, onScreen.left) < std::min(w.rect.right, onScreen.right) &&
                        std::max(w.rect.top, onScreen.top) < std::min(w.rect.bottom, onScreen.bottom));
    }
    // A window newer than the list, or one the system does not list.
    if (taken || !take()) return std::nullopt;
    taken = true;
  }
}

bool DescribeRemembering(GraphicsPort& graphics, WindowHandle window, ClientView& view, CoverMemo& memo,
                         std::int64_t nowMs) {
  Rect onScreen{};
  bool lookedAbove = false;
  // What is remembered of the windows above goes; what the system did not
  // draw stays.
  const auto remember = [&memo](const CoverMemo& above) {
    const WindowHandle undrawn = memo.undrawn;
    const std::int64_t undrawnAtMs = memo.undrawnAtMs;
    memo = above;
    memo.undrawn = undrawn;
    memo.undrawnAtMs = undrawnAtMs;
  };
  if (!graphics.DescribePlace(window, view, onScreen, lookedAbove)) {
    remember({});
    return false;
  }
  // Nothing to look at above a window that is not shown whole anyway.
  if (lookedAbove || view.minimised || view.covered) {
    remember({});
    return true;
  }
  const bool fresh = memo.valid && memo.window == window && memo.onScreen == onScreen && nowMs >= memo.atMs &&
                     nowMs - memo.atMs < kCoverMemoMs;
  // A window the list does not answer for is remembered as one looked at
  // on its own, and not looked for in the list again while that serves.
  if (view.topLevel && !fresh) {
    if (const std::optional<bool> above = ShownAboveTopLevel(graphics, window, onScreen, nowMs)) {
      remember({});
      view.covered = *above;
      return true;
    }
  }
  if (!fresh) remember({window, onScreen, graphics.SomethingAbove(window, onScreen), nowMs, true});
  view.covered = memo.above;
  return true;
}

int CaptureWindowInPlace(GraphicsPort& graphics, WindowHandle window, Rect& rect, SurfaceSlot& surface, PixelView& view,
                         CoverMemo* memo, std::int64_t nowMs, CaptureSteps* steps) {
  view = {};
  CaptureSteps plain;
  CaptureSteps& how = steps ? *steps : plain;
  auto describe = [&](WindowHandle w, ClientView& v) {
    return memo ? DescribeRemembering(graphics, w, v, *memo, nowMs) : graphics.DescribeClient(w, v);
  };
  const bool drawable = !memo || memo->undrawn != window || nowMs < memo->undrawnAtMs ||
                        nowMs - memo->undrawnAtMs >= kUndrawnMemoMs;
  bool undrawn = false;
  const int code = CaptureBy(
      window, rect, describe,
      [&](CaptureWay way, const Rect& area) {
        return how.Take(graphics, way, window, area, surface, view) && view.Whole() &&
               HasSizeOf(view.width, view.height, area);
      },
      [&](const ClientView& v) { return how.Reserve(v); }, drawable, &undrawn);
  if (memo && undrawn) {
    memo->undrawn = window;
    memo->undrawnAtMs = nowMs;
  }
  if (code != kCaptured) view = {};
  return code;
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

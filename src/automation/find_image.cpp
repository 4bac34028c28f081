#include "automation/find_image.h"

#include <new>
#include <optional>

#include "automation/pixel_search.h"
#include "automation/window_capture.h"

namespace vorrel {
namespace {

// One path's state within a call: read and prepared once, on first use.
struct CallTemplate {
  bool loaded = false;
  bool usable = false;  // read (it may still hold no decodable image)
  Image image;          // plain form only: the point form needs its points alone
  PreparedTemplate prepared;
};

// A template is decoded for the first capture of the call: one larger than
// that capture can never match it and is not decoded at all.
void LoadTemplate(FindImageHost& host, const std::string& path, const FindImageCall& call, ImageSize frame,
                  CallTemplate& t) {
  t.loaded = true;
  std::string error;
  {
    std::vector<std::uint8_t> bytes;
    if (!host.ReadFile(path, bytes, error)) {
      if (!host.Silent()) host.ShowMessage("找图失败：无法读取图片文件 " + path + "（" + error + "）");
      return;
    }
    t.usable = true;
    t.image = DecodeTemplate(
        bytes, [&host](std::span<const std::uint8_t> b, ImageSize largest) { return host.DecodeWithSystem(b, largest); },
        frame);
  }
  t.prepared = PrepareTemplate(t.image, call.colour, call.similarity, call.direction);
  if (t.prepared.pointForm) t.image = Image{};
}

// Searches one prepared template in the capture; the position is the
// template's top-left corner in the capture.
std::optional<Point> Search(const Image& frame, const CallTemplate& t, Tolerances tolerances, int direction) {
  int x = -1, y = -1;
  if (!t.prepared.pointForm) {
    if (PlainSearch(frame, t.image, tolerances, direction, x, y) == 1) return Point{x, y};
  } else if (PointSearch(frame, t.prepared.anchor, t.prepared.points, direction, x, y) == 1) {
    return Point{x - t.prepared.anchorX, y - t.prepared.anchorY};
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> SplitTemplatePaths(std::string_view paths) {
  std::vector<std::string> list;
  if (paths.empty()) return list;
  std::size_t start = 0;
  while (list.size() < kMaxTemplatePaths) {
    const std::size_t bar = paths.find('|', start);
    list.emplace_back(paths.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return list;
}

namespace {

int FindImageOrThrow(FindImageHost& host, FindImageCall& call, std::string& current) {
  const std::vector<std::string> paths = SplitTemplatePaths(call.paths);
  if (paths.empty()) return 0;
  const Tolerances tolerances = ColourTolerances(call.colour, call.similarity);
  const std::int64_t start = call.timeoutMs > 0 ? host.Milliseconds() : 0;
  std::vector<CallTemplate> templates(paths.size());
  Rect rect{call.left, call.top, call.right, call.bottom};

  for (;;) {
    Image frame;
    const int code = host.Capture(rect, frame);
    if (code <= 0) {
      if (!host.Silent()) {
        host.ShowMessage("找图失败：无法截取窗口画面（" + CaptureFailureReason(code) + "），窗口句柄 " +
                         std::to_string(host.Window()));
      }
      return 0;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // An empty entry ("a||b") names no file: there is nothing to look for.
      if (paths[i].empty()) continue;
      CallTemplate& t = templates[i];
      current = paths[i];
      if (!t.loaded) LoadTemplate(host, paths[i], call, {frame.width, frame.height}, t);
      if (!t.usable) continue;
      const std::optional<Point> at = Search(frame, t, tolerances, call.direction);
      if (!at) continue;
      call.foundX = at->x + rect.left;
      call.foundY = at->y + rect.top;
      call.foundIndex = static_cast<int>(i) + 1;
      call.foundPath = paths[i];
      if (call.click != 0) {
        host.Sleep(call.clickDelayMs);
        host.LeftClickAt(call.foundX + call.clickOffsetX, call.foundY + call.clickOffsetY);
      }
      return 1;
    }
    if (call.timeoutMs < 1) return 0;
    host.Sleep(host.RandomBetween(50, 80));
    if (host.Milliseconds() - start >= call.timeoutMs) return 0;
  }
}

}  // namespace

int FindImage(FindImageHost& host, FindImageCall& call) {
  call.foundX = -1;
  call.foundY = -1;
  call.foundIndex = 0;
  // A huge template or capture may not fit in memory, above all in the
  // 32-bit program. The worker must go on: the search failed, nothing more.
  std::string current;
  try {
    return FindImageOrThrow(host, call, current);
  } catch (const std::bad_alloc&) {
    call.foundX = -1;
    call.foundY = -1;
    call.foundIndex = 0;
    call.foundPath.clear();
    try {
      if (!host.Silent()) host.ShowMessage("找图失败：内存不足，无法查找图片 " + current);
    } catch (const std::bad_alloc&) {
      // Not even the message fits: the failed search is all there is to say.
    }
    return 0;
  }
}

}  // namespace vorrel

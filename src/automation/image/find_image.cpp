#include "automation/image/find_image.h"

#include <memory>
#include <new>
#include <optional>

#include "automation/image/pixel_search.h"
#include "automation/image/window_capture.h"

namespace vorrel {
namespace {

using Notes = std::vector<FindNote>;

// One path's state within a call: read and prepared once, on first use.
struct CallTemplate {
  bool loaded = false;
  std::shared_ptr<const LoadedTemplate> read;  // null: the file could not be read
};

bool Fits(ImageSize size, ImageSize largest) { return size.width <= largest.width && size.height <= largest.height; }

// A template is decoded for the first capture of the call: one larger than
// that capture can never match it and is not decoded at all.
std::shared_ptr<const LoadedTemplate> ReadTemplate(FindImageHost& host, const std::string& path, std::size_t index,
                                                   const FindImageCall& call, Tolerances tolerances, ImageSize frame,
                                                   Notes& notes) {
  auto loaded = std::make_shared<LoadedTemplate>();
  loaded->decodedWithin = frame;
  {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!host.ReadFile(path, bytes, error)) {
      notes.push_back({{FindImageProblem::Kind::kUnreadableTemplate, index, error},
                       "找图失败：无法读取图片文件 " + path + "（" + error + "）"});
      return nullptr;
    }
    loaded->image = DecodeTemplate(
        bytes, [&host](std::span<const std::uint8_t> b, ImageSize largest) { return host.DecodeWithSystem(b, largest); },
        frame);
  }
  if (!loaded->image.Empty()) loaded->size = {loaded->image.width, loaded->image.height};
  // Prepared for the search once, here: every capture of the call, and of
  // later calls while the cache keeps it, is searched with it.
  loaded->prepared = PrepareTemplate(loaded->image, call.colour, call.similarity, call.direction);
  PreparedTemplate& prepared = loaded->prepared;
  loaded->pattern = prepared.pointForm ? PreparePointPattern(prepared.anchor, prepared.points)
                                       : PreparePlainPattern(loaded->image, tolerances);
  loaded->image = Image{};
  prepared.points = {};
  return loaded;
}

// The file is looked at before it is read: a change while it is read then
// shows as a changed stamp on the next call, never as a stale template.
void LoadTemplate(FindImageHost& host, const std::string& path, std::size_t index, const FindImageCall& call,
                  Tolerances tolerances, ImageSize frame, CallTemplate& t, Notes& notes) {
  t.loaded = true;
  TemplateCache* cache = host.Templates();
  FileStamp stamp;
  const bool stamped = cache != nullptr && host.StampFile(path, stamp);
  const TemplateKey key{path, tolerances, call.direction == 0};
  if (stamped) {
    t.read = cache->Find(key, stamp, frame);
    if (t.read) return;
  } else if (cache) {
    cache->Forget(path);
  }
  t.read = ReadTemplate(host, path, index, call, tolerances, frame, notes);
  if (stamped && t.read) cache->Store(key, stamp, t.read);
}

// Searches one prepared template in the capture; the position is the
// template's top-left corner in the capture.
std::optional<Point> Search(const PixelView& frame, const LoadedTemplate& t, int direction) {
  // Kept from a larger capture: as when it is read for this one, a
  // template larger than the capture is never found.
  if (!Fits(t.size, {frame.width, frame.height})) return std::nullopt;
  int x = -1, y = -1;
  if (SearchPrepared(frame, t.pattern, direction, x, y) != 1) return std::nullopt;
  if (!t.prepared.pointForm) return Point{x, y};
  return Point{x - t.prepared.anchorX, y - t.prepared.anchorY};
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

int FindImageOrThrow(FindImageHost& host, FindImageCall& call, std::string& current, std::size_t& currentIndex,
                     Notes& notes) {
  const std::vector<std::string> paths = SplitTemplatePaths(call.paths);
  if (paths.empty()) return 0;
  const Tolerances tolerances = ColourTolerances(call.colour, call.similarity);
  const std::int64_t start = call.timeoutMs > 0 ? host.Milliseconds() : 0;
  std::vector<CallTemplate> templates(paths.size());
  Rect rect{call.left, call.top, call.right, call.bottom};
  FrameMemory memory(host);
  PixelView frame;

  for (;;) {
    const int code = host.CaptureView(rect, memory.Frame(), frame);
    if (code == kCaptureCancelled) return 0;
    if (code <= 0) {
      notes.push_back({{FindImageProblem::Kind::kNoCapture, 0, CaptureFailureReason(code)},
                       "找图失败：无法截取窗口画面（" + CaptureFailureReason(code) + "），窗口句柄 " +
                           std::to_string(host.Window())});
      return 0;
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // An empty entry ("a||b") names no file: there is nothing to look for.
      if (paths[i].empty()) continue;
      CallTemplate& t = templates[i];
      current = paths[i];
      currentIndex = i;
      if (!t.loaded) LoadTemplate(host, paths[i], i, call, tolerances, {frame.width, frame.height}, t, notes);
      if (!t.read) continue;
      const std::optional<Point> at = Search(frame, *t.read, call.direction);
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
    if (call.timeoutMs < 1 || call.cancel.Raised()) return 0;
    host.WaitBetweenAttempts(host.RandomBetween(50, 80));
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
  std::size_t currentIndex = 0;
  Notes notes;
  int found = 0;
  try {
    found = FindImageOrThrow(host, call, current, currentIndex, notes);
  } catch (const std::bad_alloc&) {
    call.foundX = -1;
    call.foundY = -1;
    call.foundIndex = 0;
    call.foundPath.clear();
    try {
      notes.push_back({{FindImageProblem::Kind::kOutOfMemory, currentIndex, {}}, "找图失败：内存不足，无法查找图片 " + current});
    } catch (const std::bad_alloc&) {
      // Not even the message fits: the failed search is all there is to say.
    }
  }
  // The capture memory went back when the search ended (FrameMemory): a
  // box shown now holds no other worker's capture.
  TellNotes(host, call.cancel, notes);
  return found;
}

void TellNotes(FindImageHost& host, const CancelToken& cancel, const std::vector<FindNote>& notes) {
  if (host.Silent() || cancel.Raised()) return;
  try {
    for (const FindNote& note : notes) host.Report(note.problem, note.text);
  } catch (const std::bad_alloc&) {
    // Not even the message fits: the failed search is all there is to say.
  }
}

}  // namespace vorrel

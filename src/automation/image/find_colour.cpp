#include "automation/image/find_colour.h"

#include <climits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "automation/image/window_capture.h"

namespace vorrel {
namespace {

std::string CaptureReason(int code) {
  // The area is the line's own: the find-image words would name the wrong one.
  return code == kCaptureOutside ? "找色范围不在窗口客户区内" : CaptureFailureReason(code);
}

int Look(FindImageHost& host, FindColourCall& call, std::vector<FindNote>& notes) {
  if (!call.pattern) return 0;
  const std::int64_t start = call.timeoutMs > 0 ? host.Milliseconds() : 0;
  FrameMemory memory(host);
  for (;;) {
    Rect rect = call.area;  // narrowed by each capture to what it took
    PixelView view;
    const int code = host.CaptureView(rect, memory.Frame(), view);
    if (code == kCaptureCancelled) return 0;
    if (code <= 0) {
      const std::string reason = CaptureReason(code);
      notes.push_back({{FindImageProblem::Kind::kNoCapture, 0, reason},
                       "找色失败：无法截取窗口画面（" + reason + "），窗口句柄 " + std::to_string(host.Window())});
      return 0;
    }
    // The capture is the clipped area: searched whole, the pattern stays
    // inside the area.
    if (const std::optional<Point> at = FindColourPattern(view, {0, 0, INT_MAX, INT_MAX}, *call.pattern)) {
      call.foundX = rect.left + at->x;
      call.foundY = rect.top + at->y;
      return 1;
    }
    if (call.timeoutMs < 1 || call.cancel.Raised()) return 0;
    host.WaitBetweenAttempts(host.RandomBetween(50, 80));
    if (host.Milliseconds() - start >= call.timeoutMs) return 0;
  }
}

}  // namespace

int FindColour(FindImageHost& host, FindColourCall& call) {
  call.foundX = -1;
  call.foundY = -1;
  std::vector<FindNote> notes;
  int found = 0;
  try {
    found = Look(host, call, notes);
  } catch (const std::bad_alloc&) {
    call.foundX = -1;
    call.foundY = -1;
    try {
      notes.push_back({{FindImageProblem::Kind::kOutOfMemory, 0, {}}, "找色失败：内存不足，无法截取窗口画面"});
    } catch (const std::bad_alloc&) {
      // Not even the message fits: the failed search is all there is to say.
    }
  }
  TellNotes(host, call.cancel, notes);  // the capture memory went back with the search
  return found;
}

}  // namespace vorrel

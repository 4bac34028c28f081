// FindImage: looks for one or more template bitmaps inside the bound window
// of an automation object and reports where the first one was found, as the
// template's top-left corner in client coordinates of that window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/image/capture_budget.h"
#include "automation/image/graphics_port.h"
#include "automation/image/template_bitmap.h"
#include "automation/image/template_cache.h"
#include "automation/image/window_capture.h"
#include "automation/window_system.h"
#include "base/cancel_token.h"

namespace vorrel {

class AutomationObject;

// The arguments of one call, in their order; the defaults are those of the
// optional arguments.
struct FindImageCall {
  int left = 0;  // search rectangle, client coordinates, right/bottom inclusive
  int top = 0;
  int right = 0;
  int bottom = 0;
  std::string paths;  // one path, or several joined by "|"
  std::string colour = "050505";
  float similarity = 0.95f;
  int direction = 0;  // 0..3, see pixel_search.h
  int timeoutMs = 0;  // 0: one attempt
  int click = 0;      // non-zero: click the found point
  int clickOffsetX = 0;
  int clickOffsetY = 0;
  int clickDelayMs = 0;
  // Raised when the caller no longer wants the result (the run stopped, the
  // program ends): a capture waiting for room in the capture budget ends at
  // once, and the call returns 0 without a message.
  CancelToken cancel;
  // Results
  int foundX = -1;
  int foundY = -1;
  int foundIndex = 0;  // 1-based position in the path list
  std::string foundPath;
};

// Why a call could not search: a template file that could not be read, a
// capture that failed, memory that ran out. Outside runs its message is
// shown (in a box, or on standard error); a run's worker logs it instead.
struct FindImageProblem {
  enum class Kind { kUnreadableTemplate, kNoCapture, kOutOfMemory };
  Kind kind = Kind::kNoCapture;
  std::size_t path = 0;  // which path of the call's list, from 0 (templates, memory)
  std::string reason;    // the system's reason, or CaptureFailureReason; never a path
};

// What the find-image calls of one automation object keep between them, so
// that repeating a call reads no unchanged file again and captures into the
// same memory.
struct FindImageMemory {
  FindImageMemory() = default;
  ~FindImageMemory();  // gives its share of the capture budget back (capture_budget.h)
  FindImageMemory(const FindImageMemory&) = delete;
  FindImageMemory& operator=(const FindImageMemory&) = delete;

  TemplateCache templates;
  Image frame;  // the last capture, where the port gives Images; its memory serves the next one
  SurfaceSlot surface;  // the capture surface, whose pixels the search reads in place
  CoverMemo cover;      // what lay above the window at the last captures
  CaptureShare share;   // what frame and surface count against the process's capture budget
};

// At most this many paths of a list are used.
constexpr std::size_t kMaxTemplatePaths = 255;

// What one call needs around it: the automation object's window, capture,
// files, pacing and click. FindImage over an AutomationObject provides the
// real one; tests provide a fake.
class FindImageHost {
 public:
  virtual ~FindImageHost() = default;
  virtual WindowHandle Window() = 0;
  virtual bool Silent() = 0;
  // The plug-in library's window capture with the binding's display mode;
  // a CaptureCode (kCaptureCancelled when the call's cancellation was
  // raised while the capture waited for memory).
  virtual int Capture(Rect& rect, Image& image) = 0;
  // The same capture as the search reads it. A host may leave the pixels
  // where the system put them (`view` then shows them there until its next
  // capture); this form captures into `image` and shows that.
  virtual int CaptureView(Rect& rect, Image& image, PixelView& view) {
    const int code = Capture(rect, image);
    view = code > 0 ? ViewOf(image) : PixelView{};
    return code;
  }
  // false with a short reason when the file cannot be read.
  virtual bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) = 0;
  // Templates kept from earlier calls, or null to read every file anew.
  virtual TemplateCache* Templates() { return nullptr; }
  // The file's size and last write time; false when it cannot be looked at
  // (it is then read as without a cache, and fails the same way).
  virtual bool StampFile(const std::string& /*path*/, FileStamp& /*stamp*/) { return false; }
  // The memory of the previous call's capture, to capture into again, and
  // back at the end of the call.
  virtual Image TakeFrameMemory() { return {}; }
  virtual void KeepFrameMemory(Image&& /*frame*/) {}
  // Nothing larger than `largest` is decoded.
  virtual std::optional<Image> DecodeWithSystem(std::span<const std::uint8_t> bytes, ImageSize largest) = 0;
  // Called once the call has given its capture memory back, never while it
  // holds any: a box holds its worker until someone closes it, and other
  // workers may be waiting for that memory.
  virtual void ShowMessage(std::string_view text) = 0;
  // A problem and its message; shown by default.
  virtual void Report(const FindImageProblem& /*problem*/, std::string_view text) { ShowMessage(text); }
  virtual void Sleep(int ms) = 0;
  // The pause between two attempts of a call with a time-out, whose exact
  // length does not matter.
  virtual void WaitBetweenAttempts(int ms) { Sleep(ms); }
  virtual std::int64_t Milliseconds() = 0;
  virtual int RandomBetween(int low, int high) = 0;
  virtual void LeftClickAt(int x, int y) = 0;
};

// What a call has to tell: a problem and its message.
struct FindNote {
  FindImageProblem problem;
  std::string text;
};
// Tells the notes of a call through the host, once the call holds no
// capture memory: nothing for a silent host or a cancelled call.
void TellNotes(FindImageHost& host, const CancelToken& cancel, const std::vector<FindNote>& notes);

// The previous call's capture memory for this call, handed back however
// the call ends.
class FrameMemory {
 public:
  explicit FrameMemory(FindImageHost& host) : host_(host), frame_(host.TakeFrameMemory()) {}
  ~FrameMemory() { host_.KeepFrameMemory(std::move(frame_)); }
  FrameMemory(const FrameMemory&) = delete;
  FrameMemory& operator=(const FrameMemory&) = delete;
  Image& Frame() { return frame_; }

 private:
  FindImageHost& host_;
  Image frame_;
};

// The paths of a list in order: split at "|", at most kMaxTemplatePaths.
std::vector<std::string> SplitTemplatePaths(std::string_view paths);

// 1 found (the call's results set), 0 not found. Running out of memory
// while loading or searching counts as not found, with a message. Messages
// are shown at the end of the call, after its capture memory went back; a
// cancelled call shows none.
int FindImage(FindImageHost& host, FindImageCall& call);

// The automation object's operation: capture through `graphics`, pauses and
// the click through the object; messages in the object's message box, or to
// `report` when one is given (a console program has no one to click OK).
int FindImage(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
              std::function<void(std::string_view)> report = {});
// The same for a run: no message at all, each problem handed to `problems`.
int FindImageReporting(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
                       std::function<void(const FindImageProblem&)> problems);

}  // namespace vorrel

// FindImage and FindColour as operations of the automation object: its
// bound window and display mode, its silence, its clock and its click.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "automation/automation_object.h"
#include "automation/image/capture_budget.h"
#include "automation/image/capture_threads.h"
#include "automation/image/find_colour.h"
#include "automation/image/find_image.h"
#include "automation/image/window_capture.h"
#include "base/cancel_token.h"
#include "base/file_io.h"

namespace vorrel {
namespace {

class ObjectHost final : public FindImageHost {
 public:
  ObjectHost(AutomationObject& object, GraphicsPort& graphics, std::function<void(std::string_view)> report,
             CancelToken cancel, std::function<void(const FindImageProblem&)> problems = {})
      : object_(object),
        graphics_(graphics),
        report_(std::move(report)),
        cancel_(std::move(cancel)),
        problems_(std::move(problems)) {}

  WindowHandle Window() override { return object_.boundWindow; }
  bool Silent() override { return !report_ && !problems_ && object_.silent != 0; }
  int Capture(Rect& rect, Image& image) override {
    if (cancel_.Raised()) return kCaptureCancelled;
    ClientView view;
    // Nothing is captured of a window that is not there or minimised.
    const bool captures = graphics_.DescribeClient(object_.boundWindow, view) && !view.minimised;
    if (captures && !HoldCaptureMemory(view, rect, image, true)) return kCaptureCancelled;
    return CaptureWindow(graphics_, object_.boundWindow, rect, object_.displayMode, 0, image, &Memory().surface);
  }
  // Searched where the system put the pixels: no pass turns them into an
  // Image, and the object keeps no frame beside its surface. The window is
  // described once: its memory is counted from that description, and a
  // large window's pixels are copied on the capture threads
  // (capture_threads.h).
  int CaptureView(Rect& rect, Image& image, PixelView& view) override {
    FindImageMemory& memory = Memory();
    Steps steps(*this, rect, image);
    const int code = CaptureWindowInPlace(graphics_, object_.boundWindow, rect, memory.surface, view, &memory.cover,
                                          object_.clock().Milliseconds(), &steps);
    return code != kCaptured && cancel_.Raised() ? kCaptureCancelled : code;
  }
  bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) override {
    return ReadWholeFile(path, bytes, error);
  }
  TemplateCache* Templates() override { return &Memory().templates; }
  bool StampFile(const std::string& path, FileStamp& stamp) override {
    std::string error;
    return vorrel::StampFile(path, stamp, error);
  }
  Image TakeFrameMemory() override;
  void KeepFrameMemory(Image&& frame) override;
  std::optional<Image> DecodeWithSystem(std::span<const std::uint8_t> bytes, ImageSize largest) override {
    return graphics_.Decode(bytes, largest);
  }
  void ShowMessage(std::string_view text) override {
    if (report_) {
      report_(text);
    } else if (object_.windows().IsWindow(object_.boundWindow)) {
      // A box for a window that has closed would hold its worker until
      // someone clicks it away; the worker says in the log that the window
      // closed and ends.
      object_.windows().ShowInformation(text);
    }
  }
  void Report(const FindImageProblem& problem, std::string_view text) override {
    if (problems_) {
      problems_(problem);
    } else {
      ShowMessage(text);
    }
  }
  void Sleep(int ms) override { object_.PreciseSleep(ms); }
  void WaitBetweenAttempts(int ms) override { object_.clock().RelaxedSleep(ms); }
  std::int64_t Milliseconds() override { return object_.clock().Milliseconds(); }
  int RandomBetween(int low, int high) override { return object_.RandomBetween(low, high); }
  void LeftClickAt(int x, int y) override { object_.LeftClickAt(x, y); }

 private:
  class Steps final : public CaptureSteps {
   public:
    Steps(ObjectHost& host, const Rect& rect, Image& image) : host_(host), rect_(rect), image_(image) {}
    bool Reserve(const ClientView& view) override {
      view_ = view;
      return host_.HoldCaptureMemory(view, rect_, image_, false);
    }
    bool Take(GraphicsPort& graphics, CaptureWay way, WindowHandle window, const Rect& area, SurfaceSlot& surface,
              PixelView& view) override {
      // The system draws a window whole: its whole client area is copied.
      const std::uint64_t pixels = way == CaptureWay::kRender
                                       ? std::uint64_t(view_.width) * std::uint64_t(view_.height)
                                       : std::uint64_t(area.right - area.left) * std::uint64_t(area.bottom - area.top);
      if (pixels * 4 < kSharedCopyBytes) return graphics.CaptureInPlace(way, window, area, surface, view);
      const std::optional<bool> copied = ProcessCaptureThreads().Run(
          surface, view,
          [&graphics, way, window, area](SurfaceSlot& s, PixelView& v) {
            return graphics.CaptureInPlace(way, window, area, s, v);
          },
          host_.cancel_);
      return copied.value_or(false);
    }

   private:
    ObjectHost& host_;
    const Rect& rect_;
    Image& image_;
    ClientView view_;
  };

  // Counts what the capture of `rect` of the window `view` describes will
  // take against the process's budget before it is made (with a frame
  // beside the surface, or the surface alone), waiting for room when there
  // is none; false when the call was cancelled meanwhile.
  bool HoldCaptureMemory(const ClientView& view, const Rect& rect, Image& image, bool withFrame);

  FindImageMemory& Memory() {
    if (!object_.findImageMemory) object_.findImageMemory = std::make_unique<FindImageMemory>();
    return *object_.findImageMemory;
  }

  AutomationObject& object_;
  GraphicsPort& graphics_;
  std::function<void(std::string_view)> report_;
  CancelToken cancel_;
  std::function<void(const FindImageProblem&)> problems_;
};

// What capturing `rect` of a client area of `view` can take at most: the
// frame of the area, 3 bytes a pixel, where the capture makes one, and a
// 4-byte drawing surface of the whole client area (a window the system
// draws is drawn whole).
std::size_t CaptureBytes(const ClientView& view, const Rect& rect, bool withFrame) {
  const std::int64_t width = std::min(rect.right, view.width - 1) - std::max(rect.left, 0) + 1;
  const std::int64_t height = std::min(rect.bottom, view.height - 1) - std::max(rect.top, 0) + 1;
  if (width < 1 || height < 1 || view.width < 1 || view.height < 1) return 0;
  const std::uint64_t bytes = static_cast<std::uint64_t>(withFrame ? width * height * 3 : 0) +
                              static_cast<std::uint64_t>(view.width) * static_cast<std::uint64_t>(view.height) * 4;
  return static_cast<std::size_t>(std::min<std::uint64_t>(bytes, SIZE_MAX));
}

Image ObjectHost::TakeFrameMemory() {
  FindImageMemory& memory = Memory();
  ProcessCaptureLedger().BeginCall(memory.share);
  return std::move(memory.frame);
}

bool ObjectHost::HoldCaptureMemory(const ClientView& view, const Rect& rect, Image& image, bool withFrame) {
  if (cancel_.Raised()) return false;
  FindImageMemory& memory = Memory();
  return ProcessCaptureLedger().Hold(memory.share, CaptureBytes(view, rect, withFrame), cancel_, [&] {
    image = Image{};
    memory.surface.reset();
  });
}

void ObjectHost::KeepFrameMemory(Image&& frame) {
  FindImageMemory& memory = Memory();
  memory.frame = std::move(frame);
  const std::size_t bytes = memory.frame.pixels.capacity() + (memory.surface ? memory.surface->Bytes() : 0);
  if (!ProcessCaptureLedger().EndCall(memory.share, bytes)) {
    memory.frame = Image{};
    memory.surface.reset();
  }
}

}  // namespace

FindImageMemory::~FindImageMemory() { ProcessCaptureLedger().Forget(share); }

AutomationObject::~AutomationObject() = default;

int FindImage(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
              std::function<void(std::string_view)> report) {
  ObjectHost host(object, graphics, std::move(report), call.cancel);
  return FindImage(host, call);
}

int FindImageReporting(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
                       std::function<void(const FindImageProblem&)> problems) {
  ObjectHost host(object, graphics, {}, call.cancel, std::move(problems));
  return FindImage(host, call);
}

// A find-colour call captures as a find-image call does: in place, within
// the same budget, with the same memory kept between calls.
int FindColour(AutomationObject& object, GraphicsPort& graphics, FindColourCall& call,
               std::function<void(std::string_view)> report) {
  ObjectHost host(object, graphics, std::move(report), call.cancel);
  return FindColour(host, call);
}

int FindColourReporting(AutomationObject& object, GraphicsPort& graphics, FindColourCall& call,
                        std::function<void(const FindImageProblem&)> problems) {
  ObjectHost host(object, graphics, {}, call.cancel, std::move(problems));
  return FindColour(host, call);
}

}  // namespace vorrel

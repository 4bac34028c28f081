// FindImage as an operation of the automation object: its bound window and
// display mode, its silence, its clock and its click.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "automation/automation_object.h"
#include "automation/image/find_image.h"
#include "automation/image/window_capture.h"
#include "base/file_io.h"

namespace vorrel {
namespace {

class ObjectHost final : public FindImageHost {
 public:
  ObjectHost(AutomationObject& object, GraphicsPort& graphics, std::function<void(std::string_view)> report,
             std::function<void(const FindImageProblem&)> problems = {})
      : object_(object), graphics_(graphics), report_(std::move(report)), problems_(std::move(problems)) {}

  WindowHandle Window() override { return object_.boundWindow; }
  bool Silent() override { return !report_ && !problems_ && object_.silent != 0; }
  int Capture(Rect& rect, Image& image) override {
    HoldCaptureMemory(rect, image, true);
    return CaptureWindow(graphics_, object_.boundWindow, rect, object_.displayMode, 0, image, &Memory().surface);
  }
  // Searched where the system put the pixels: no pass turns them into an
  // Image, and the object keeps no frame beside its surface.
  int CaptureView(Rect& rect, Image& image, PixelView& view) override {
    HoldCaptureMemory(rect, image, false);
    FindImageMemory& memory = Memory();
    return CaptureWindowInPlace(graphics_, object_.boundWindow, rect, memory.surface, view, &memory.cover,
                                object_.clock().Milliseconds());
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
  // Counts what the capture of `rect` will take against the process's
  // budget before it is made (with a frame beside the surface, or the
  // surface alone), waiting for room when there is none.
  void HoldCaptureMemory(const Rect& rect, Image& image, bool withFrame);

  FindImageMemory& Memory() {
    if (!object_.findImageMemory) object_.findImageMemory = std::make_unique<FindImageMemory>();
    return *object_.findImageMemory;
  }

  AutomationObject& object_;
  GraphicsPort& graphics_;
  std::function<void(std::string_view)> report_;
  std::function<void(const FindImageProblem&)> problems_;
};

// The capture memory of every automation object of the process.
struct CaptureLedger {
  std::mutex lock;
  std::condition_variable released;
  std::size_t kept = 0;  // kept by objects between calls
  std::size_t held = 0;  // held by calls in progress
  std::size_t keptBudget = kKeptCaptureBudget;
  std::size_t budget = kCaptureBudget;
};

// Never destroyed: objects may give their memory back up to the process's end.
CaptureLedger& Ledger() {
  static CaptureLedger& ledger = *new CaptureLedger;
  return ledger;
}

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
  CaptureLedger& ledger = Ledger();
  {
    // In use from now on: counted with the calls in progress until the end
    // of the call.
    const std::lock_guard<std::mutex> hold(ledger.lock);
    ledger.kept -= memory.keptBytes;
    ledger.held += memory.keptBytes;
    memory.heldBytes += memory.keptBytes;
    memory.keptBytes = 0;
  }
  return std::move(memory.frame);
}

void ObjectHost::HoldCaptureMemory(const Rect& rect, Image& image, bool withFrame) {
  ClientView view;
  if (!graphics_.DescribeClient(object_.boundWindow, view) || view.minimised) return;  // nothing is captured
  const std::size_t need = CaptureBytes(view, rect, withFrame);
  FindImageMemory& memory = Memory();
  if (need <= memory.heldBytes) return;  // the same size again: its memory is counted
  CaptureLedger& ledger = Ledger();
  std::unique_lock<std::mutex> hold(ledger.lock);
  const std::size_t others = ledger.kept + ledger.held - memory.heldBytes;
  if (others + need > ledger.budget && ledger.held > memory.heldBytes) {
    // No room: what this call holds goes first, so that calls waiting
    // here hold nothing and never wait for each other.
    ledger.held -= memory.heldBytes;
    memory.heldBytes = 0;
    image = Image{};
    memory.surface.reset();
    ledger.released.notify_all();
    ledger.released.wait(hold, [&] { return ledger.kept + ledger.held + need <= ledger.budget || ledger.held == 0; });
  }
  ledger.held += need - memory.heldBytes;
  memory.heldBytes = need;
}

void ObjectHost::KeepFrameMemory(Image&& frame) {
  FindImageMemory& memory = Memory();
  memory.frame = std::move(frame);
  const std::size_t bytes = memory.frame.pixels.capacity() + (memory.surface ? memory.surface->Bytes() : 0);
  CaptureLedger& ledger = Ledger();
  const std::lock_guard<std::mutex> hold(ledger.lock);
  ledger.held -= memory.heldBytes;
  memory.heldBytes = 0;
  if (ledger.kept + bytes > ledger.keptBudget) {
    memory.frame = Image{};
    memory.surface.reset();
  } else {
    ledger.kept += bytes;
    memory.keptBytes = bytes;
  }
  ledger.released.notify_all();
}

}  // namespace

FindImageMemory::~FindImageMemory() {
  CaptureLedger& ledger = Ledger();
  const std::lock_guard<std::mutex> hold(ledger.lock);
  ledger.kept -= keptBytes;
  ledger.held -= heldBytes;
  ledger.released.notify_all();
}

std::size_t KeptCaptureBytes() {
  const std::lock_guard<std::mutex> hold(Ledger().lock);
  return Ledger().kept;
}

std::size_t CaptureBytesHeld() {
  const std::lock_guard<std::mutex> hold(Ledger().lock);
  return Ledger().kept + Ledger().held;
}

void SetKeptCaptureBudget(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(Ledger().lock);
  Ledger().keptBudget = bytes;
}

void SetCaptureBudget(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(Ledger().lock);
  Ledger().budget = bytes;
  Ledger().released.notify_all();
}

AutomationObject::~AutomationObject() = default;

int FindImage(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
              std::function<void(std::string_view)> report) {
  ObjectHost host(object, graphics, std::move(report));
  return FindImage(host, call);
}

int FindImageReporting(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
                       std::function<void(const FindImageProblem&)> problems) {
  ObjectHost host(object, graphics, {}, std::move(problems));
  return FindImage(host, call);
}

}  // namespace vorrel

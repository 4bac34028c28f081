// FindImage as an operation of the automation object: its bound window and
// display mode, its silence, its clock and its click.
#include <atomic>
#include <memory>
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
  ObjectHost(AutomationObject& object, GraphicsPort& graphics, std::function<void(std::string_view)> report)
      : object_(object), graphics_(graphics), report_(std::move(report)) {}

  WindowHandle Window() override { return object_.boundWindow; }
  bool Silent() override { return !report_ && object_.silent != 0; }
  int Capture(Rect& rect, Image& image) override {
    return CaptureWindow(graphics_, object_.boundWindow, rect, object_.displayMode, 0, image, &Memory().surface);
  }
  // Searched where the system put the pixels: no pass turns them into an
  // Image, and the object keeps no frame beside its surface.
  int CaptureView(Rect& rect, Image& /*image*/, PixelView& view) override {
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
  Image TakeFrameMemory() override { return std::move(Memory().frame); }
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
  void Sleep(int ms) override { object_.PreciseSleep(ms); }
  void WaitBetweenAttempts(int ms) override { object_.clock().RelaxedSleep(ms); }
  std::int64_t Milliseconds() override { return object_.clock().Milliseconds(); }
  int RandomBetween(int low, int high) override { return object_.RandomBetween(low, high); }
  void LeftClickAt(int x, int y) override { object_.LeftClickAt(x, y); }

 private:
  FindImageMemory& Memory() {
    if (!object_.findImageMemory) object_.findImageMemory = std::make_unique<FindImageMemory>();
    return *object_.findImageMemory;
  }

  AutomationObject& object_;
  GraphicsPort& graphics_;
  std::function<void(std::string_view)> report_;
};

std::atomic<std::size_t> keptCaptureBytes{0};
std::atomic<std::size_t> keptCaptureBudget{kKeptCaptureBudget};

void ObjectHost::KeepFrameMemory(Image&& frame) {
  FindImageMemory& memory = Memory();
  memory.frame = std::move(frame);
  const std::size_t bytes = memory.frame.pixels.capacity() + (memory.surface ? memory.surface->Bytes() : 0);
  keptCaptureBytes -= memory.keptBytes;
  memory.keptBytes = 0;
  if (keptCaptureBytes.fetch_add(bytes) + bytes > keptCaptureBudget) {
    keptCaptureBytes -= bytes;
    memory.frame = Image{};
    memory.surface.reset();
    return;
  }
  memory.keptBytes = bytes;
}

}  // namespace

FindImageMemory::~FindImageMemory() { keptCaptureBytes -= keptBytes; }

std::size_t KeptCaptureBytes() { return keptCaptureBytes; }

void SetKeptCaptureBudget(std::size_t bytes) { keptCaptureBudget = bytes; }

AutomationObject::~AutomationObject() = default;

int FindImage(AutomationObject& object, GraphicsPort& graphics, FindImageCall& call,
              std::function<void(std::string_view)> report) {
  ObjectHost host(object, graphics, std::move(report));
  return FindImage(host, call);
}

}  // namespace vorrel

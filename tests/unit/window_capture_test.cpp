#include "automation/image/window_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

// Records which way pixels were taken; each way can be made to fail.
class FakeGraphics : public GraphicsPort {
 public:
  bool exists = true;
  ClientView view{100, 80, false, false};
  bool copyWorks = true;    // from the top-level window
  bool screenWorks = true;  // from the screen
  bool renderWorks = true;
  std::vector<std::string> calls;
  std::vector<Rect> areas;

  bool DescribeClient(WindowHandle, ClientView& v) override {
    v = view;
    return exists;
  }
  bool CopyShown(WindowHandle, const Rect& area, Image& image, SurfaceSlot*) override {
    return Take("copy", copyWorks, area, image);
  }
  bool CopyScreen(WindowHandle, const Rect& area, Image& image, SurfaceSlot*) override {
    return Take("screen", screenWorks, area, image);
  }
  bool Render(WindowHandle, const Rect& area, Image& image, SurfaceSlot*) override {
    return Take("render", renderWorks, area, image);
  }
  std::optional<Image> Decode(std::span<const std::uint8_t>, ImageSize) override { return std::nullopt; }

 private:
  bool Take(const char* how, bool works, const Rect& area, Image& image) {
    calls.push_back(how);
    areas.push_back(area);
    if (works) image = MakeImage(area.right - area.left, area.bottom - area.top);
    return works;
  }
};

TEST(WindowCapture, ChoosesHowToTakeThePixels) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* what;
    bool covered, copyWorks, screenWorks, renderWorks;
    int code;
    Calls calls;
  } cases[] = {
      {"uncovered: copied as shown", false, true, true, true, kCaptured, {"copy"}},
      {"uncovered, the top-level window gives nothing: from the screen", false, false, true, true, kCaptured,
       {"copy", "screen"}},
      {"covered: drawn by the system", true, true, true, true, kCaptured, {"render"}},
      {"covered, cannot be drawn: what shows", true, true, true, false, kCaptured, {"render", "copy"}},
      {"covered, cannot be drawn: what the screen shows", true, false, true, false, kCaptured,
       {"render", "copy", "screen"}},
      {"uncovered, neither copy works: drawn", false, false, false, true, kCaptured, {"copy", "screen", "render"}},
      {"nothing works", false, false, false, false, kCaptureFailed, {"copy", "screen", "render"}},
      {"covered, nothing works", true, false, false, false, kCaptureFailed, {"render", "copy", "screen"}},
  };
  for (const Case& c : cases) {
    FakeGraphics graphics;
    graphics.view.covered = c.covered;
    graphics.copyWorks = c.copyWorks;
    graphics.screenWorks = c.screenWorks;
    graphics.renderWorks = c.renderWorks;
    FakeGraphics inPlace = graphics;
    Rect rect{0, 0, 1919, 1079};
    Image image;
    EXPECT_EQ(CaptureWindow(graphics, 1, rect, 3, 0, image), c.code) << c.what;
    EXPECT_EQ(graphics.calls, c.calls) << c.what;
    // Left in the surface, the pixels are taken the same ways.
    Rect inPlaceRect{0, 0, 1919, 1079};
    SurfaceSlot surface;
    PixelView view;
    EXPECT_EQ(CaptureWindowInPlace(inPlace, 1, inPlaceRect, surface, view), c.code) << c.what;
    EXPECT_EQ(inPlace.calls, c.calls) << c.what;
    EXPECT_EQ(inPlaceRect, rect) << c.what;
    if (c.code == kCaptured) {
      EXPECT_EQ(image.width, 100) << c.what;
      EXPECT_EQ(image.height, 80) << c.what;
      EXPECT_EQ(rect, (Rect{0, 0, 99, 79})) << c.what;
      EXPECT_TRUE(view.Whole()) << c.what;
      EXPECT_EQ(view.width, 100) << c.what;
      EXPECT_EQ(view.height, 80) << c.what;
    } else {
      EXPECT_TRUE(image.Empty()) << c.what;
      EXPECT_EQ(rect, (Rect{0, 0, 1919, 1079})) << c.what;
      EXPECT_FALSE(view.Whole()) << c.what;
    }
  }
}

TEST(WindowCapture, ClipsTheRectangleToTheClientArea) {
  struct Case {
    Rect asked;
    int code;
    Rect narrowed;
    Rect area;  // what was taken: right/bottom exclusive
  } cases[] = {
      {{-5, -5, 10, 10}, kCaptured, {0, 0, 10, 10}, {0, 0, 11, 11}},
      {{20, 30, 40, 35}, kCaptured, {20, 30, 40, 35}, {20, 30, 41, 36}},
      {{90, 70, 500, 500}, kCaptured, {90, 70, 99, 79}, {90, 70, 100, 80}},
      {{99, 79, 99, 79}, kCaptured, {99, 79, 99, 79}, {99, 79, 100, 80}},
      {{100, 0, 200, 10}, kCaptureOutside, {100, 0, 200, 10}, {}},
      {{10, 10, 5, 20}, kCaptureOutside, {10, 10, 5, 20}, {}},
  };
  for (const Case& c : cases) {
    FakeGraphics graphics;
    Rect rect = c.asked;
    Image image;
    EXPECT_EQ(CaptureWindow(graphics, 1, rect, 3, 0, image), c.code);
    EXPECT_EQ(rect, c.narrowed);
    if (c.code == kCaptured) {
      ASSERT_EQ(graphics.areas.size(), 1u);
      EXPECT_EQ(graphics.areas[0], c.area);
    } else {
      EXPECT_TRUE(graphics.calls.empty());
    }
  }
}

TEST(WindowCapture, MinimisedOrMissingWindowsAreNotCaptured) {
  FakeGraphics graphics;
  graphics.view.minimised = true;
  Rect rect{0, 0, 10, 10};
  Image image;
  EXPECT_EQ(CaptureWindow(graphics, 1, rect, 3, 0, image), kCaptureMinimised);
  graphics.exists = false;
  EXPECT_EQ(CaptureWindow(graphics, 1, rect, 3, 0, image), kCaptureNoWindow);
  EXPECT_TRUE(graphics.calls.empty());
  EXPECT_EQ(CaptureFailureReason(kCaptureMinimised), "窗口已最小化");
}

}  // namespace
}  // namespace vorrel

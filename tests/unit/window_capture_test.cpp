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

// A port described in two parts: where the window is, and (counted)
// whether anything lies above it.
class PlacedGraphics : public FakeGraphics {
 public:
  Rect place{10, 20, 110, 100};
  bool above = false;
  int looksAbove = 0;
  bool DescribePlace(WindowHandle, ClientView& v, Rect& onScreen, bool& lookedAbove) override {
    v = view;
    onScreen = place;
    lookedAbove = false;
    return exists;
  }
  bool SomethingAbove(WindowHandle, const Rect&) override {
    ++looksAbove;
    return above;
  }
};

// The windows above are looked at again once the answer is kCoverMemoMs
// old, at once when the window moved, changed size or is another one, and
// not while it is minimised, hidden or gone; what the port says about its
// place always counts.
TEST(WindowCapture, RemembersTheWindowsAboveOnlyWhileTheWindowStaysWhereItIs) {
  struct Step {
    const char* what;
    std::int64_t nowMs;
    WindowHandle window;
    Rect place;
    bool minimised, hidden, exists, above;
    bool ok, covered;
    int looks;  // looks above so far
  };
  const Rect at{10, 20, 110, 100}, moved{11, 20, 111, 100}, larger{10, 20, 111, 100};
  const Step steps[] = {
      {"first: looked at", 1000, 1, at, false, false, true, false, true, false, 1},
      {"at once again: remembered", 1001, 1, at, false, false, true, true, true, false, 1},
      {"just before it is too old: remembered", 1000 + kCoverMemoMs - 1, 1, at, false, false, true, true, true, false,
       1},
      {"too old: a window that came above is seen", 1000 + kCoverMemoMs, 1, at, false, false, true, true, true, true, 2},
      {"and remembered", 1300, 1, at, false, false, true, false, true, true, 2},
      {"moved: looked at", 1301, 1, moved, false, false, true, false, true, false, 3},
      {"a new size: looked at", 1302, 1, larger, false, false, true, true, true, true, 4},
      {"another window: looked at", 1303, 2, larger, false, false, true, false, true, false, 5},
      {"minimised: known at once, nothing looked at", 1304, 2, larger, true, false, true, false, true, false, 5},
      {"shown again: looked at", 1305, 2, larger, false, false, true, false, true, false, 6},
      {"hidden: covered at once", 1306, 2, larger, false, true, true, false, true, true, 6},
      {"shown again: looked at", 1307, 2, larger, false, false, true, true, true, true, 7},
      {"gone", 1308, 2, larger, false, false, false, false, false, false, 7},
      {"back: looked at", 1309, 2, larger, false, false, true, false, true, false, 8},
      {"the clock went back: looked at", 900, 2, larger, false, false, true, true, true, true, 9},
  };
  PlacedGraphics graphics;
  CoverMemo memo;
  for (const Step& s : steps) {
    graphics.place = s.place;
    graphics.view.minimised = s.minimised;
    graphics.view.covered = s.hidden;
    graphics.exists = s.exists;
    graphics.above = s.above;
    ClientView view;
    EXPECT_EQ(DescribeRemembering(graphics, s.window, view, memo, s.nowMs), s.ok) << s.what;
    if (s.ok) {
      EXPECT_EQ(view.covered, s.covered) << s.what;
      EXPECT_EQ(view.minimised, s.minimised) << s.what;
    }
    EXPECT_EQ(graphics.looksAbove, s.looks) << s.what;
  }
}

// A capture through the memo takes its pixels as the answer says: a window
// that came to be covered is drawn by the system once the memo is too old.
TEST(WindowCapture, ACaptureThroughTheMemoDrawsACoveredWindow) {
  PlacedGraphics graphics;
  CoverMemo memo;
  SurfaceSlot surface;
  PixelView view;
  Rect rect{0, 0, 99, 79};
  ASSERT_EQ(CaptureWindowInPlace(graphics, 1, rect, surface, view, &memo, 5000), kCaptured);
  graphics.above = true;
  ASSERT_EQ(CaptureWindowInPlace(graphics, 1, rect, surface, view, &memo, 5000 + kCoverMemoMs), kCaptured);
  EXPECT_EQ(graphics.calls, (std::vector<std::string>{"copy", "render"}));
  // A port that answers DescribeClient whole is asked that way.
  FakeGraphics whole;
  whole.view.covered = true;
  CoverMemo unused;
  ASSERT_EQ(CaptureWindowInPlace(whole, 1, rect, surface, view, &unused, 5000), kCaptured);
  EXPECT_EQ(whole.calls, (std::vector<std::string>{"render"}));
  EXPECT_FALSE(unused.valid);
}

// A covered window the system did not draw is copied as it shows at once
// for kUndrawnMemoMs, then the system is asked again; what it did not draw
// of one window says nothing about another, and without a memo it is
// asked every time.
TEST(WindowCapture, AWindowTheSystemDidNotDrawIsCopiedAsItShowsForAWhile) {
  FakeGraphics graphics;
  graphics.view.covered = true;
  graphics.renderWorks = false;
  CoverMemo memo;
  SurfaceSlot surface;
  PixelView view;
  const struct {
    std::int64_t nowMs;
    WindowHandle window;
    bool renderWorks;
    std::vector<std::string> calls;
  } steps[] = {
      {1000, 1, false, {"render", "copy"}},
      {1001, 1, false, {"copy"}},
      {1000 + kUndrawnMemoMs - 1, 1, false, {"copy"}},
      {1000 + kUndrawnMemoMs, 1, true, {"render"}},
      {1001 + kUndrawnMemoMs, 1, true, {"render"}},
      {1002 + kUndrawnMemoMs, 2, false, {"render", "copy"}},
      {1003 + kUndrawnMemoMs, 2, false, {"copy"}},
      {1004 + kUndrawnMemoMs, 1, false, {"render", "copy"}},
      {900, 1, true, {"render"}},
  };
  for (const auto& step : steps) {
    graphics.calls.clear();
    graphics.renderWorks = step.renderWorks;
    Rect rect{0, 0, 99, 79};
    ASSERT_EQ(CaptureWindowInPlace(graphics, step.window, rect, surface, view, &memo, step.nowMs), kCaptured)
        << step.nowMs;
    EXPECT_EQ(graphics.calls, step.calls) << step.nowMs << ", window " << step.window;
  }
  // Nothing copied as it shows works either: the system is asked after all.
  graphics.calls.clear();
  graphics.renderWorks = false;
  Rect rect{0, 0, 99, 79};
  ASSERT_EQ(CaptureWindowInPlace(graphics, 1, rect, surface, view, &memo, 5000), kCaptured);
  graphics.calls.clear();
  graphics.copyWorks = graphics.screenWorks = false;
  graphics.renderWorks = true;
  ASSERT_EQ(CaptureWindowInPlace(graphics, 1, rect, surface, view, &memo, 5001), kCaptured);
  EXPECT_EQ(graphics.calls, (std::vector<std::string>{"copy", "screen", "render"}));
  graphics.calls.clear();
  for (int i = 0; i < 2; ++i) ASSERT_EQ(CaptureWindowInPlace(graphics, 1, rect, surface, view), kCaptured);
  EXPECT_EQ(graphics.calls, (std::vector<std::string>{"render", "render"}));
}

}  // namespace
}  // namespace vorrel

namespace vorrel {
namespace {

// Top-level windows at places of their own, listed front to back (counted),
// and the look at one window's windows above (counted).
class DesktopGraphics : public FakeGraphics {
 public:
  struct Placed {
    WindowHandle window;
    bool shown;
    Rect rect;
  };
  std::vector<Placed> desktop;
  bool lists = true;
  int lists_taken = 0;
  int looksAbove = 0;
  bool DescribePlace(WindowHandle window, ClientView& v, Rect& onScreen, bool& lookedAbove) override {
    v = view;
    v.topLevel = true;
    lookedAbove = false;
    onScreen = {5000, 5000, 5100, 5100};  // a window the list does not hold lies apart
    for (const Placed& p : desktop)
      if (p.window == window) onScreen = p.rect;
    return true;
  }
  bool SomethingAbove(WindowHandle, const Rect&) override {
    ++looksAbove;
    return false;
  }
  bool ListTopLevel(std::vector<TopLevelWindow>& windows) override {
    ++lists_taken;
    for (const Placed& p : desktop) windows.push_back({p.window, p.shown, p.rect});
    return lists;
  }
};

// What lies above a top-level window is read from one list of the
// top-level windows that every capture through the port shares, taken
// anew once it is kCoverMemoMs old: many windows cost one look a quarter
// second, not one each. A window is covered by a window before it in the
// list that is shown and overlaps its client area; one the list does not
// hold is looked at on its own, and that answer remembered.
TEST(WindowCapture, OneListOfTheTopLevelWindowsServesEveryCaptureThroughThePort) {
  DesktopGraphics graphics;
  graphics.desktop = {
      {1, true, {0, 0, 100, 100}},                                    // in front
      {2, false, {200, 0, 300, 100}},                                 // hidden or minimised
      {3, true, {300, 0, 400, 100}},  {4, true, {100, 0, 200, 100}},  // touches 1 and 3 at their sides
      {5, true, {200, 50, 300, 150}},                                 // under 2 alone
      {6, true, {50, 50, 150, 150}},                                  // under 1 and 4
  };
  const struct {
    WindowHandle window;
    bool covered;
  } windows[] = {{1, false}, {3, false}, {4, false}, {5, false}, {6, true}};
  std::vector<CoverMemo> memos(std::size(windows));
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < std::size(windows); ++i) {
      ClientView view;
      ASSERT_TRUE(DescribeRemembering(graphics, windows[i].window, view, memos[i], 1000 + round * 100 + i));
      EXPECT_EQ(view.covered, windows[i].covered) << "window " << windows[i].window;
    }
  }
  EXPECT_EQ(graphics.lists_taken, 1);
  EXPECT_EQ(graphics.looksAbove, 0);

  // Once the list is too old, a window that came in front is seen.
  graphics.desktop.insert(graphics.desktop.begin(), {7, true, {90, 0, 110, 10}});
  ClientView view;
  ASSERT_TRUE(DescribeRemembering(graphics, 1, view, memos[0], 1000 + kCoverMemoMs - 1));
  EXPECT_FALSE(view.covered);
  ASSERT_TRUE(DescribeRemembering(graphics, 1, view, memos[0], 1000 + kCoverMemoMs));
  EXPECT_TRUE(view.covered);
  EXPECT_EQ(graphics.lists_taken, 2);

  // Not in the list: a new list, then its own look, remembered.
  CoverMemo unlisted;
  ASSERT_TRUE(DescribeRemembering(graphics, 99, view, unlisted, 1300));
  ASSERT_TRUE(DescribeRemembering(graphics, 99, view, unlisted, 1301));
  EXPECT_EQ(graphics.lists_taken, 3);
  EXPECT_EQ(graphics.looksAbove, 1);

  // A port that cannot list: each window looked at on its own.
  DesktopGraphics unlisting;
  unlisting.desktop = graphics.desktop;
  unlisting.lists = false;
  CoverMemo a, b;
  ASSERT_TRUE(DescribeRemembering(unlisting, 1, view, a, 1000));
  ASSERT_TRUE(DescribeRemembering(unlisting, 6, view, b, 1001));
  EXPECT_EQ(unlisting.looksAbove, 2);
}

}  // namespace
}  // namespace vorrel

#include "ui/editors/capture_selection.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(CaptureRect, ADragTakesThePixelsOneInsideTheFrameInEitherDirection) {
  struct Case {
    Point press, release;
    Rect capture;
  } cases[] = {
      {{100, 100}, {200, 150}, {101, 101, 199, 149}},  // 98 x 48 from (101, 101)
      {{200, 150}, {100, 100}, {101, 101, 199, 149}},
      {{200, 100}, {100, 150}, {101, 101, 199, 149}},
      {{10, 10}, {13, 13}, {11, 11, 12, 12}},  // the smallest drag that takes a pixel
      {{10, 10}, {12, 30}, {11, 11, 11, 29}},  // two pixels wide: nothing across
      {{10, 10}, {10, 10}, {11, 11, 9, 9}},    // a click
  };
  for (const Case& c : cases) EXPECT_EQ(CaptureRectFor(c.press, c.release), c.capture);
}

TEST(CaptureRect, ClampingCutsAtTheScreenEdgesAndEmptyIsNothing) {
  struct Case {
    Rect in;
    std::optional<Rect> out;
  } cases[] = {
      {{101, 101, 199, 149}, Rect{101, 101, 199, 149}},
      {{1200, 1000, 1400, 1100}, Rect{1200, 1000, 1280, 1024}},
      {{-50, -20, 10, 10}, Rect{0, 0, 10, 10}},
      {{1279, 1023, 1300, 1300}, Rect{1279, 1023, 1280, 1024}},
      {{1280, 0, 1300, 10}, std::nullopt},
      {{11, 11, 11, 29}, std::nullopt},
      {{11, 11, 9, 9}, std::nullopt},
      {{-10, -10, 0, 5}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ClampToScreen(c.in, 1280, 1024), c.out);
}

TEST(CaptureFrame, FourOnePixelEdgesOnTheFrameLines) {
  const auto edges = FrameEdges({100, 100, 200, 150});
  EXPECT_EQ(edges[0], (Place{100, 100, 100, 1}));  // top
  EXPECT_EQ(edges[1], (Place{100, 100, 1, 50}));   // left
  EXPECT_EQ(edges[2], (Place{100, 150, 100, 1}));  // bottom
  EXPECT_EQ(edges[3], (Place{200, 100, 1, 50}));   // right
}

TEST(CaptureFrame, OnlyPointsStrictlyInsideCollide) {
  const Rect f{100, 100, 200, 150};
  EXPECT_TRUE(StrictlyInside(f, {101, 101}));
  EXPECT_TRUE(StrictlyInside(f, {199, 149}));
  EXPECT_FALSE(StrictlyInside(f, {100, 120}));
  EXPECT_FALSE(StrictlyInside(f, {150, 150}));
  EXPECT_FALSE(StrictlyInside(f, {250, 120}));
  EXPECT_FALSE(StrictlyInside({}, {0, 0}));
}

TEST(CaptureSelectionDrag, PressTicksAndReleaseGiveTheCapture) {
  CaptureSelection s;
  EXPECT_FALSE(s.Tick({5, 5}));  // no drag yet: the tick does nothing
  EXPECT_EQ(s.Frame(), Rect{});
  ASSERT_EQ(s.Press({100, 100}), CaptureSelection::PressResult::kStarted);
  EXPECT_TRUE(s.Dragging());
  for (const Place& edge : s.Edges()) EXPECT_EQ(edge, (Place{100, 100, 1, 1}));
  EXPECT_TRUE(s.Tick({150, 120}));
  EXPECT_EQ(s.Frame(), (Rect{100, 100, 150, 120}));
  EXPECT_TRUE(s.Tick({200, 150}));
  EXPECT_EQ(s.Edges(), FrameEdges({100, 100, 200, 150}));
  const auto released = s.Release({200, 150});
  EXPECT_FALSE(released.collision);
  EXPECT_EQ(released.capture, (Rect{101, 101, 199, 149}));
  EXPECT_FALSE(s.Dragging());
  EXPECT_EQ(s.Frame(), Rect{});  // reset for the next opening
}

TEST(CaptureSelectionDrag, AReleaseInsideTheFrameCollidesAndKeepsItThenAPressInsideIsIgnored) {
  CaptureSelection s;
  s.Press({100, 100});
  s.Tick({200, 150});
  // The cursor moved back inside before the next tick.
  const auto released = s.Release({150, 120});
  EXPECT_TRUE(released.collision);
  EXPECT_FALSE(s.Dragging());
  EXPECT_EQ(s.Frame(), (Rect{100, 100, 200, 150}));
  EXPECT_EQ(s.Press({150, 120}), CaptureSelection::PressResult::kCollision);
  EXPECT_FALSE(s.Dragging());
  EXPECT_FALSE(s.Tick({300, 300}));
  // Its release, wherever it happens, captures nothing.
  EXPECT_TRUE(s.Release({300, 300}).ignored);
  EXPECT_EQ(s.Frame(), (Rect{100, 100, 200, 150}));
  // A press outside starts a new selection.
  EXPECT_EQ(s.Press({300, 300}), CaptureSelection::PressResult::kStarted);
  s.Tick({310, 320});
  EXPECT_EQ(s.Release({310, 320}).capture, (Rect{301, 301, 309, 319}));
}

TEST(CaptureSelectionDrag, AClickWithoutATickCapturesNothingAfterClamping) {
  CaptureSelection s;
  s.Press({40, 40});
  const auto released = s.Release({40, 40});
  EXPECT_FALSE(released.collision);
  EXPECT_EQ(ClampToScreen(released.capture, 1280, 1024), std::nullopt);
}

TEST(CaptureCut, TakesTheRectangleRowByRow) {
  Image screen = MakeImage(5, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      screen.At(x, y)[0] = static_cast<std::uint8_t>(10 * y + x);
      screen.At(x, y)[2] = 200;
    }
  }
  const Image cut = CutOut(screen, {1, 2, 4, 4});
  ASSERT_EQ(cut.width, 3);
  ASSERT_EQ(cut.height, 2);
  ASSERT_TRUE(cut.Whole());
  EXPECT_EQ(cut.At(0, 0)[0], 21);
  EXPECT_EQ(cut.At(2, 1)[0], 33);
  EXPECT_EQ(cut.At(2, 1)[2], 200);
}

}  // namespace
}  // namespace vorrel

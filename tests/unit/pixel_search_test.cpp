#include "automation/image/pixel_search.h"

#include <gtest/gtest.h>

#include "automation/image/template_bitmap.h"
#include "pixel_search_cases.h"

namespace vorrel {
namespace {

using testcases::Found;
using testcases::Plain;
using testcases::Points;

TEST(PixelSearch, APreparedTemplateServesEveryFrame) { testcases::ExpectAPreparedTemplateServesEveryFrame(); }

TEST(PixelSearch, FastSearchesReturnWhatTheReferenceReturns) { testcases::ExpectSearchesAgreeWithReference(); }

TEST(PixelSearch, WideFramesAndTemplatesReturnWhatTheReferenceReturns) {
  testcases::ExpectWideSearchesAgreeWithReference();
}

TEST(PixelSearch, RuledOutCandidatesHideNoMatch) { testcases::ExpectRuledOutCandidatesHideNoMatch(); }

TEST(PixelSearch, MarksOnTheirBackgroundAgreeWithTheReference) {
  testcases::ExpectMarksOnTheirBackgroundAgreeWithReference();
}

TEST(PixelSearch, AnyPointListReturnsWhatTheReferenceReturns) { testcases::ExpectAnyPointListAgreesWithReference(); }

TEST(PixelSearch, DensePointListsReturnWhatTheReferenceReturns) {
  testcases::ExpectDensePointListsAgreeWithReference();
}

// Four copies of a 2x2 mark in a 9x7 frame: each direction reports the copy
// at its own starting corner; in rows shared by two copies the row's side
// decides.
TEST(PixelSearch, EachDirectionStartsAtItsCorner) {
  Image frame = MakeImage(9, 7);
  Image mark = MakeImage(2, 2);
  for (auto& b : mark.pixels) b = 200;
  for (auto [x, y] : {std::pair{1, 1}, {6, 1}, {2, 4}, {7, 5}})
    for (int row = 0; row < 2; ++row) std::copy_n(mark.At(0, row), 6, frame.At(x, y + row));
  const struct {
    int direction;
    Found expected;
  } cases[] = {{0, {true, 1, 1}}, {1, {true, 7, 5}}, {2, {true, 6, 1}}, {3, {true, 7, 5}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Plain(frame, mark, {}, c.direction), c.expected) << c.direction;
    const PreparedTemplate points = PrepareTemplate(mark, "", 1.0f, c.direction == 0 ? 1 : c.direction);
    EXPECT_EQ(Points(frame, points, c.direction), c.expected) << c.direction;
  }
  // Bottom row 4..5 holds only the copy at (2, 4) when (7, 5) is removed.
  frame.At(7, 5)[0] = 0;
  EXPECT_EQ(Plain(frame, mark, {}, 1), (Found{true, 2, 4}));
  EXPECT_EQ(Plain(frame, mark, {}, 3), (Found{true, 2, 4}));
}

TEST(PixelSearch, ImpossibleSearchesFindNothing) {
  const Image frame = MakeImage(4, 4);
  int x = 5, y = 6;
  EXPECT_EQ(PlainSearch(frame, MakeImage(5, 1), {}, 0, x, y), 0);  // wider than the frame
  EXPECT_EQ(PlainSearch(frame, Image{}, {}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(frame, MakeImage(1, 1), {-1, 0, 0}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(Image{}, MakeImage(1, 1), {}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(frame, MakeImage(1, 1), {}, 4, x, y), 0);
  Image torn = MakeImage(4, 4);
  torn.pixels.resize(5);  // sizes that claim more than the buffer holds
  EXPECT_EQ(PlainSearch(torn, MakeImage(1, 1), {}, 0, x, y), 0);
  EXPECT_EQ(PlainSearch(frame, torn, {}, 0, x, y), 0);
  const ChannelRange black;
  const SearchPoint far[] = {{1 << 30, -(1 << 30), black}};
  EXPECT_EQ(PointSearch(frame, black, far, 0, x, y), 0);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_EQ(PointSearch(frame, black, {}, 3, x, y), 1);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
}

TEST(PixelSearch, RangesAreClampedToTheByte) {
  const std::uint8_t bgr[3] = {5, 128, 250};
  const ChannelRange r = RangeAround(bgr, {/*red*/ 70000, /*green*/ 0, /*blue*/ 12});
  EXPECT_EQ(r, (ChannelRange{{0, 128, 0}, {17, 128, 255}}));
}

}  // namespace
}  // namespace vorrel

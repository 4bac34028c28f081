#include "automation/image/colour_search.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "colour_search_cases.h"

namespace vorrel {
namespace {

using testcases::Found;

ColourPattern Parsed(const std::string& text) {
  std::string error;
  std::optional<ColourPattern> pattern = ParseColourPattern(text, error);
  EXPECT_TRUE(pattern) << text << ": " << error;
  return pattern.value_or(ColourPattern{});
}

Found Search(const Image& frame, const Rect& rect, const std::string& text) {
  return testcases::SearchColours(frame, rect, Parsed(text));
}

void Put(Image& frame, int x, int y, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::uint8_t* p = frame.At(x, y);
  p[0] = blue, p[1] = green, p[2] = red;
}

TEST(ColourSearch, AgreesWithThePlainReference) { testcases::ExpectColourSearchAgreesWithReference(); }

// A red pixel with a white one to its right, at (4, 2) of a black 8 x 5
// frame, and again at (1, 3): the rectangle must hold the whole pattern,
// and the upper copy comes first although the lower one lies further left.
TEST(ColourSearch, TheRectangleHoldsTheWholePattern) {
  Image frame = MakeImage(8, 5);
  for (auto [x, y] : {std::pair{4, 2}, {1, 3}}) {
    Put(frame, x, y, 0xC8, 0x1E, 0x1E);
    Put(frame, x + 1, y, 0xFF, 0xFF, 0xFF);
  }
  const std::string pattern = "C81E1E|1:0:FFFFFF";
  const std::string backwards = "FFFFFF|-1:0:C81E1E";  // the same pixels, found at the white one
  const struct {
    Rect rect;
    std::string text;
    Found expected;
  } cases[] = {
      {{0, 0, 9999, 9999}, pattern, {true, 4, 2}},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, pattern, {true, 4, 2}},
      {{4, 2, 5, 2}, pattern, {true, 4, 2}},       // exactly the pattern
      {{0, 0, 4, 4}, pattern, {true, 1, 3}},       // the upper copy's white pixel is outside
      {{0, 0, 4, 2}, pattern, {}},                 // and the lower copy is below
      {{5, 0, 9999, 9999}, pattern, {}},           // the first point outside, the second inside
      {{0, 3, 2, 3}, pattern, {true, 1, 3}},
      {{0, 3, 1, 3}, pattern, {}},
      {{0, 0, 9999, 9999}, backwards, {true, 5, 2}},
      {{5, 2, 9999, 2}, backwards, {}},            // the first point inside, the red one left of it
      {{4, 2, 5, 2}, backwards, {true, 5, 2}},
      {{5, 2, 4, 2}, pattern, {}},                 // right left of left
      {{4, 3, 5, 2}, pattern, {}},                 // bottom above top
      {{8, 0, 9999, 9999}, pattern, {}},           // beside the frame
      {{0, 0, 9999, 9999}, "C81E1E|1:0:FFFFFF|0:-3:000000", {true, 1, 3}},  // (4, -1) is off the frame
      {{0, 0, 9999, 9999}, "C81E1E|1:0:FFFFFF|0:-4:000000", {}},  // every copy reaches above the frame
  };
  for (const auto& c : cases)
    EXPECT_EQ(Search(frame, c.rect, c.text), c.expected)
        << c.text << " in " << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
}

// Colours are written red first, the frame holds blue first; a tolerance
// takes in its own distance and not one more, per channel.
TEST(ColourSearch, ColoursAndTolerancesPerChannel) {
  Image frame = MakeImage(3, 1);
  Put(frame, 1, 0, 0xC8, 0x1E, 0x0A);
  const Rect all{0, 0, 9999, 9999};
  const struct {
    std::string text;
    Found expected;
  } cases[] = {
      {"C81E0A", {true, 1, 0}},
      {"c81e0a", {true, 1, 0}},
      {"0A1EC8", {}},
      {"D81E0A-100000", {true, 1, 0}},
      {"D91E0A-100000", {}},
      {"C8200A-000200", {true, 1, 0}},
      {"C8210A-000200", {}},
      {"C81E00-00000A", {true, 1, 0}},
      {"C81E00-000009", {}},
      {"FFFFFF-37E1F5", {true, 1, 0}},  // each channel down to the pixel's
      {"FFFFFF-37E1F4", {}},
      {"808080-808080", {true, 0, 0}},  // everything: the black pixel first
  };
  for (const auto& c : cases) EXPECT_EQ(Search(frame, all, c.text), c.expected) << c.text;
}

TEST(ColourSearch, RectanglesAreClippedToTheFrame) {
  const struct {
    Rect rect;
    std::optional<Rect> expected;
  } cases[] = {
      {{0, 0, 9999, 9999}, Rect{0, 0, 9, 4}},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Rect{0, 0, 9, 4}},
      {{-5, 2, 3, 2}, Rect{0, 2, 3, 2}},
      {{9, 4, 9, 4}, Rect{9, 4, 9, 4}},
      {{10, 0, 20, 4}, std::nullopt},
      {{0, 5, 9, 9}, std::nullopt},
      {{-3, 0, -1, 4}, std::nullopt},
      {{3, 0, 2, 4}, std::nullopt},
      {{0, 3, 9, 2}, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClipToFrame(c.rect, 10, 5), c.expected) << c.rect.left << "," << c.rect.top << "," << c.rect.right
                                                       << "," << c.rect.bottom;
  EXPECT_EQ(ClipToFrame({0, 0, 9999, 9999}, 0, 5), std::nullopt);
}

TEST(ColourSearch, NothingIsFoundOfNoPatternOrInNoFrame) {
  const Image frame = MakeImage(4, 4);  // black
  EXPECT_FALSE(FindColourPattern(ViewOf(frame), {0, 0, 9999, 9999}, PrepareColourPattern(ColourPattern{})));
  EXPECT_FALSE(FindColourPattern(PixelView{}, {0, 0, 9999, 9999}, PrepareColourPattern(Parsed("000000"))));
  EXPECT_EQ(FindColourPattern(ViewOf(frame), {0, 0, 9999, 9999}, PrepareColourPattern(Parsed("000000"))),
            (Point{0, 0}));
}

}  // namespace
}  // namespace vorrel

#include "automation/image/colour_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vorrel {
namespace {

ColourPoint At(int dx, int dy, Rgb colour, Rgb tolerance = {}) { return {dx, dy, colour, tolerance}; }

std::string Points(int count) {
  std::string text = "000000";
  for (int i = 1; i < count; ++i) text += "|" + std::to_string(i) + ":0:FFFFFF";
  return text;
}

TEST(ColourPattern, ReadsColoursOffsetsAndTolerances) {
  const Rgb red{0xC8, 0x1E, 0x1E};
  const struct {
    std::string text;
    std::vector<ColourPoint> points;
    std::string formatted;  // empty: the text itself
  } cases[] = {
      {"C81E1E", {At(0, 0, red)}, ""},
      {"c81e1e", {At(0, 0, red)}, "C81E1E"},
      {"C81E1E-101010", {At(0, 0, red, {0x10, 0x10, 0x10})}, ""},
      {"C81E1E-000000", {At(0, 0, red)}, "C81E1E"},
      {"123456-0a0B0c", {At(0, 0, {0x12, 0x34, 0x56}, {0x0A, 0x0B, 0x0C})}, "123456-0A0B0C"},
      {"C81E1E|1:0:FAFAFA|0:1:0A0A0A-080808",
       {At(0, 0, red), At(1, 0, {0xFA, 0xFA, 0xFA}), At(0, 1, {0x0A, 0x0A, 0x0A}, {8, 8, 8})},
       ""},
      {"000000|-3:-12:FFFFFF-FFFFFF", {At(0, 0, {}), At(-3, -12, {255, 255, 255}, {255, 255, 255})}, ""},
      {"000000|9999:-9999:000000|-9999:9999:000000", {At(0, 0, {}), At(9999, -9999, {}), At(-9999, 9999, {})}, ""},
      {"000000|-0:007:000000", {At(0, 0, {}), At(0, 7, {})}, "000000|0:7:000000"},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<ColourPattern> pattern = ParseColourPattern(c.text, error);
    ASSERT_TRUE(pattern) << c.text << ": " << error;
    EXPECT_EQ(pattern->points, c.points) << c.text;
    EXPECT_EQ(FormatColourPattern(*pattern), c.formatted.empty() ? c.text : c.formatted);
  }
  std::string error;
  const std::optional<ColourPattern> most = ParseColourPattern(Points(kMaxColourPoints), error);
  ASSERT_TRUE(most) << error;
  EXPECT_EQ(most->points.size(), static_cast<std::size_t>(kMaxColourPoints));
  EXPECT_EQ(most->points.back(), At(kMaxColourPoints - 1, 0, {255, 255, 255}));
}

TEST(ColourPattern, NamesThePointAndWhatIsWrong) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "颜色为空"},
      {"C81E1", "第1个点的颜色不是六位十六进制数"},
      {"C81E1E0", "第1个点的颜色不是六位十六进制数"},
      {"C81E1G", "第1个点的颜色不是六位十六进制数"},
      {"#C81E1E", "第1个点的颜色不是六位十六进制数"},
      {" C81E1E", "第1个点的颜色不是六位十六进制数"},
      {"C81E1E ", "第1个点的颜色不是六位十六进制数"},
      {"-101010", "第1个点的颜色不是六位十六进制数"},
      {"C81E1E-", "第1个点的容差不是六位十六进制数"},
      {"C81E1E-10101", "第1个点的容差不是六位十六进制数"},
      {"C81E1E-101010-1", "第1个点的容差不是六位十六进制数"},
      {"C81E1E-x01010", "第1个点的容差不是六位十六进制数"},
      {"1:0:C81E1E", "第1个点只写颜色，不写偏移"},
      {"|C81E1E", "第1个点为空"},
      {"C81E1E|", "第2个点为空"},
      {"C81E1E||1:0:000000", "第2个点为空"},
      {"C81E1E|FAFAFA", "第2个点应写成“横偏移:纵偏移:颜色”"},
      {"C81E1E|1:FAFAFA", "第2个点应写成“横偏移:纵偏移:颜色”"},
      {"C81E1E|1:0:2:FAFAFA", "第2个点应写成“横偏移:纵偏移:颜色”"},
      {"C81E1E|a:0:FAFAFA", "第2个点的横偏移不是整数"},
      {"C81E1E|:0:FAFAFA", "第2个点的横偏移不是整数"},
      {"C81E1E|-:0:FAFAFA", "第2个点的横偏移不是整数"},
      {"C81E1E|1.5:0:FAFAFA", "第2个点的横偏移不是整数"},
      {"C81E1E|1:+2:FAFAFA", "第2个点的纵偏移不是整数"},
      {"C81E1E|1: 2:FAFAFA", "第2个点的纵偏移不是整数"},
      {"C81E1E|10000:0:FAFAFA", "第2个点的横偏移超出-9999~9999"},
      {"C81E1E|-10000:0:FAFAFA", "第2个点的横偏移超出-9999~9999"},
      {"C81E1E|0:99999999999999999999999:FAFAFA", "第2个点的纵偏移超出-9999~9999"},
      {"C81E1E|0:1:FAFAFG", "第2个点的颜色不是六位十六进制数"},
      {"C81E1E|0:1:", "第2个点的颜色不是六位十六进制数"},
      {"C81E1E|0:1:FAFAFA-1", "第2个点的容差不是六位十六进制数"},
      {"C81E1E|0:0:FAFAFA", "第2个点与第1个点位置相同"},
      {"C81E1E|1:0:FAFAFA|2:0:000000|1:0:000000", "第4个点与第2个点位置相同"},
      {"C81E1E|1:0:FAFAFA|2:0:00000", "第3个点的颜色不是六位十六进制数"},
      {Points(kMaxColourPoints + 1), "颜色最多64个点"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseColourPattern(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Whatever pattern within the limits, its text reads back as the same
// pattern, and that text is what it formats to again.
TEST(ColourPattern, FormattedPatternsReadBack) {
  std::mt19937 random(38);
  auto byte = [&] { return static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random() % 256); };
  auto offset = [&] {
    const int kinds[] = {0, 1, -1, kMaxColourOffset, -kMaxColourOffset};
    return random() % 2 ? kinds[random() % 5] : static_cast<int>(random() % 41) - 20;
  };
  for (int round = 0; round < 500; ++round) {
    ColourPattern pattern;
    const int count = 1 + static_cast<int>(random() % (round % 10 == 0 ? kMaxColourPoints : 6));
    for (int i = 0; pattern.points.size() < static_cast<std::size_t>(count); ++i) {
      ColourPoint p{i == 0 ? 0 : offset(), i == 0 ? 0 : offset(), {byte(), byte(), byte()}, {}};
      if (random() % 2) p.tolerance = {byte(), byte(), byte()};
      bool taken = false;
      for (const ColourPoint& q : pattern.points) taken = taken || (q.dx == p.dx && q.dy == p.dy);
      if (!taken) pattern.points.push_back(p);
    }
    const std::string text = FormatColourPattern(pattern);
    std::string error;
    const std::optional<ColourPattern> again = ParseColourPattern(text, error);
    ASSERT_TRUE(again) << text << ": " << error;
    EXPECT_EQ(*again, pattern) << text;
    EXPECT_EQ(FormatColourPattern(*again), text);
  }
}

}  // namespace
}  // namespace vorrel

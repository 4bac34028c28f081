#include "engine/random_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace vorrel {
namespace {

// Every draw lies in the range, and over many draws every value of a small
// range comes up, the ends included, about as often as the others.
TEST(RandomDraw, ReachesBothEndsAndNeverLeavesTheRange) {
  const struct {
    int64_t a, b;
  } cases[] = {{1, 3}, {5, 5}, {-2, 2}, {3, 1}, {0, 1}, {INT64_MAX - 2, INT64_MAX}, {INT64_MIN, INT64_MIN + 1}};
  for (const auto& c : cases) {
    RandomDraw draw(12345);
    const int64_t low = c.a < c.b ? c.a : c.b, high = c.a < c.b ? c.b : c.a;
    std::map<int64_t, int> seen;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
      const int64_t v = draw.Between(c.a, c.b);
      ASSERT_GE(v, low) << c.a << "~" << c.b;
      ASSERT_LE(v, high) << c.a << "~" << c.b;
      ++seen[v];
    }
    const auto width = static_cast<int>(static_cast<uint64_t>(high) - static_cast<uint64_t>(low) + 1);
    EXPECT_EQ(static_cast<int>(seen.size()), width) << c.a << "~" << c.b;
    for (const auto& [value, count] : seen) {
      EXPECT_GT(count, kDraws / width / 2) << value << " in " << c.a << "~" << c.b;
    }
  }
}

TEST(RandomDraw, TheWholeRangeAndWideRangesStayInside) {
  RandomDraw draw(7);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    const int64_t v = draw.Between(INT64_MIN, INT64_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
    const int64_t w = draw.Between(-1000, INT64_MAX);
    EXPECT_GE(w, -1000);
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(RandomDraw, SeedsDifferFromCallToCall) { EXPECT_NE(FreshSeed(), FreshSeed()); }

}  // namespace
}  // namespace vorrel

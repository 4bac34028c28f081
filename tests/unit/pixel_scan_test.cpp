#include "automation/pixel_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vorrel {
namespace {

// The vector forms must report exactly the pixels the scalar form reports,
// for every length (block boundaries and tails) and range (including empty
// spans and ranges touching 0 and 255).
TEST(PixelScan, VectorFormsAgreeWithTheScalarForm) {
  std::vector<RowMatcher> matchers = {MatchRowSse2};
  if (ProcessorHasAvx2()) matchers.push_back(MatchRowAvx2);
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const int count = static_cast<int>(random() % 140);
    // Few distinct values, so that ranges hit often and partly.
    std::vector<std::uint8_t> row(3 * count + 1);
    const int levels = 1 + static_cast<int>(random() % 6);
    for (auto& b : row) b = static_cast<std::uint8_t>((random() % levels) * 255 / std::max(1, levels - 1));
    std::uint8_t low[3], span[3];
    for (int c = 0; c < 3; ++c) {
      low[c] = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random() % 256);
      span[c] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random() % (256 - low[c]));
    }
    std::vector<std::int32_t> expected(count + 1), actual(count + 1);
    const int n = MatchRowScalar(row.data(), count, low, span, expected.data());
    for (RowMatcher match : matchers) {
      const int m = match(row.data(), count, low, span, actual.data());
      ASSERT_EQ(m, n) << "round " << round;
      for (int i = 0; i < n; ++i) ASSERT_EQ(actual[i], expected[i]) << "round " << round;
    }
  }
}

TEST(PixelScan, ScalarFormTestsEveryChannelInclusively) {
  const std::uint8_t row[] = {10, 20, 30, 9, 20, 30, 12, 22, 32, 13, 20, 30, 255, 255, 255};
  const std::uint8_t low[3] = {10, 20, 30};
  const std::uint8_t span[3] = {2, 2, 2};
  std::int32_t hits[5];
  ASSERT_EQ(MatchRowScalar(row, 5, low, span, hits), 2);
  EXPECT_EQ(hits[0], 0);
  EXPECT_EQ(hits[1], 2);
}

}  // namespace
}  // namespace vorrel

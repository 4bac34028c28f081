#include "automation/pixel_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vorrel {
namespace {

RangeProbe Probe(const std::vector<std::uint8_t>& row, std::uint8_t l0, std::uint8_t l1, std::uint8_t l2,
                 std::uint8_t s0, std::uint8_t s1, std::uint8_t s2) {
  RangeProbe p;
  p.row = row.data();
  p.low[0] = l0, p.low[1] = l1, p.low[2] = l2;
  p.span[0] = s0, p.span[1] = s1, p.span[2] = s2;
  return p;
}

// The vector forms must report exactly the candidates the scalar form
// reports, for every length (block boundaries and tails) and range
// (including empty spans and ranges touching 0 and 255).
TEST(PixelScan, VectorFormsAgreeWithTheScalarForm) {
  std::vector<RowMatcher> matchers = {MatchRowSse2};
  if (ProcessorHasAvx2()) matchers.push_back(MatchRowAvx2);
  std::mt19937 random(7);
  auto byte = [&](int below) { return static_cast<std::uint8_t>(random() % below); };
  for (int round = 0; round < 600; ++round) {
    const int count = static_cast<int>(random() % 140);
    // Few distinct values, so that ranges hit often and partly.
    const int levels = 1 + static_cast<int>(random() % 6);
    std::vector<std::uint8_t> rows[2];
    for (auto& row : rows) {
      row.resize(3 * count + 1);
      for (auto& b : row) b = static_cast<std::uint8_t>((random() % levels) * 255 / std::max(1, levels - 1));
    }
    RangeProbe probes[2];
    for (int k = 0; k < 2; ++k) {
      std::uint8_t low[3], span[3];
      for (int c = 0; c < 3; ++c) {
        low[c] = random() % 4 == 0 ? 0 : byte(256);
        span[c] = random() % 3 == 0 ? 0 : byte(256 - low[c]);
      }
      probes[k] = Probe(rows[k], low[0], low[1], low[2], span[0], span[1], span[2]);
    }
    if (round % 4 == 0) probes[1] = probes[0];  // a one-pixel template
    std::vector<std::int32_t> expected(count + 1), actual(count + 1);
    const int n = MatchRowScalar(probes[0], probes[1], count, expected.data());
    for (RowMatcher match : matchers) {
      const int m = match(probes[0], probes[1], count, actual.data());
      ASSERT_EQ(m, n) << "round " << round;
      for (int i = 0; i < n; ++i) ASSERT_EQ(actual[i], expected[i]) << "round " << round;
    }
  }
}

TEST(PixelScan, BothProbesAndEveryChannelCountInclusively) {
  const std::vector<std::uint8_t> a = {10, 20, 30, 9, 20, 30, 12, 22, 32, 13, 20, 30, 12, 21, 31};
  const std::vector<std::uint8_t> b = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  std::int32_t hits[5];
  ASSERT_EQ(MatchRowScalar(Probe(a, 10, 20, 30, 2, 2, 2), Probe(b, 1, 1, 1, 0, 0, 0), 5, hits), 2);
  EXPECT_EQ(hits[0], 0);
  EXPECT_EQ(hits[1], 2);
}

}  // namespace
}  // namespace vorrel

#include "automation/image/pixel_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "pixel_search_cases.h"

namespace vorrel {
namespace {

TEST(PixelScan, VectorFormsAgreeWithTheScalarForm) { testcases::ExpectRowMatchersAgree(); }

TEST(PixelScan, VectorFormsOfFourBytePixelsAgreeWithTheScalarForm) { testcases::ExpectRowMatchersAgree(4); }

TEST(PixelScan, TheFourthByteOfAPixelIsNeverCompared) {
  // Pixel 1's fourth byte would be inside the blue range, pixel 2's colour
  // is inside but its fourth byte is not: only the colours count.
  const std::vector<std::uint8_t> a = {0, 20, 30, 10, 9, 20, 30, 10, 11, 21, 31, 255, 10, 20, 30, 0};
  const std::vector<std::uint8_t> b(16, 1);
  std::int32_t hits[4];
  const ColumnRun row{0, 3};
  ASSERT_EQ(MatchRowScalar(testcases::Probe(a, 10, 20, 30, 2, 2, 2, 4), testcases::Probe(b, 1, 1, 1, 0, 0, 0, 4), &row,
                           1, hits),
            2);
  EXPECT_EQ(hits[0], 2);
  EXPECT_EQ(hits[1], 3);
}

TEST(PixelScan, BothProbesAndEveryChannelCountInclusively) {
  const std::vector<std::uint8_t> a = {10, 20, 30, 9, 20, 30, 12, 22, 32, 13, 20, 30, 12, 21, 31};
  const std::vector<std::uint8_t> b = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  std::int32_t hits[5];
  const ColumnRun row{0, 4};
  ASSERT_EQ(MatchRowScalar(testcases::Probe(a, 10, 20, 30, 2, 2, 2), testcases::Probe(b, 1, 1, 1, 0, 0, 0), &row, 1, hits),
            2);
  EXPECT_EQ(hits[0], 0);
  EXPECT_EQ(hits[1], 2);
}

}  // namespace
}  // namespace vorrel

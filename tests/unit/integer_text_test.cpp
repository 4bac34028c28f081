#include "base/integer_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace vorrel {
namespace {

TEST(IntegerText, ReadsLikeTheUserExpects) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {
      {"120", 120},  {" 120 ", 120}, {"\t-7", -7},   {"+5", 5},     {"12abc", 12},
      {"abc", 0},    {"", 0},        {"-", 0},       {"- 5", 0},    {"1 2", 1},
      {"007", 7},    {"0x10", 0},    {"1.9", 1},     {"１２", 0},  // full-width digits are text
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"99999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerText, ThirtyTwoBitReadingClamps) {
  EXPECT_EQ(ReadInteger32("2147483648"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ReadInteger32("-2147483649"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ReadInteger32("-42x"), -42);
}

}  // namespace
}  // namespace vorrel

#include <gtest/gtest.h>

#include "base/local_time.h"
#include "base/real_text.h"
#include "script/script_cleanup.h"

namespace vorrel {
namespace {

TEST(ScriptCleanup, RemovesBlankLinesAndOneCrLfAtEachEnd) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\r\n\r\n\r\nb", "a\r\nb"},
      {"a\r\n  \r\nb", "a\r\nb"},
      {"a\r\n \t\r\n\r\n  \r\nb\r\n", "a\r\nb"},
      {"\r\n\r\na\r\n\r\n", "a"},
      {"\r\n\r\n\r\n", ""},
      {"\r\na", "a"},
      {"  \r\na\r\n  ", "  \r\na\r\n  "},  // blank first and last lines stay
      {"a  \r\nb", "a  \r\nb"},
      {"a\r\n  b\r\n", "a\r\n  b"},
      {"a\nb", "a\nb"},
      {"a\n\rb", "ab"},  // lone line breaks follow the same rule
      {"鼠标中键上滚\r\n\r\n延时,1,秒钟\r\n", "鼠标中键上滚\r\n延时,1,秒钟"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ScriptCleanup(in), out) << in;
}

TEST(DateTimeText, LeavesOutTrailingZeroParts) {
  const std::pair<LocalDateTime, std::string> cases[] = {
      {{2025, 3, 7, 9, 5, 12}, "2025年3月7日9时5分12秒"},
      {{2025, 3, 7, 14, 0, 0}, "2025年3月7日14时"},
      {{2025, 12, 31, 23, 59, 0}, "2025年12月31日23时59分"},
      {{2025, 1, 1, 0, 0, 0}, "2025年1月1日"},
      {{2025, 1, 1, 0, 0, 5}, "2025年1月1日0时0分5秒"},
      {{2025, 1, 1, 0, 30, 0}, "2025年1月1日0时30分"},
  };
  for (const auto& [t, text] : cases) {
    EXPECT_EQ(DateTimeText(t), text);
    EXPECT_EQ(DateTimeText(UnpackDateTime(PackDateTime(t))), text);
  }
}

TEST(FormatReal, ThirteenSignificantDigitsWithoutTrailingZeros) {
  EXPECT_EQ(FormatReal(2.5), "2.5");
  EXPECT_EQ(FormatReal(3), "3");
  EXPECT_EQ(FormatReal(0.5), "0.5");
  EXPECT_EQ(FormatReal(1.0 / 3), "0.3333333333333");
  EXPECT_EQ(FormatReal(2147483.647), "2147483.647");
}

}  // namespace
}  // namespace vorrel

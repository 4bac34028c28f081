#include <gtest/gtest.h>

#include <thread>

#include "base/local_time.h"
#include "base/real_text.h"
#include "engine/run_log.h"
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

LocalDateTime Noon() { return {2025, 3, 7, 12, 0, 0}; }

TEST(RunLog, KeepsRowsInOrderUntilCleared) {
  RunLog log(Noon);
  std::vector<int64_t> told;
  log.SetListener([&](int64_t index, const RunLogRow&) { told.push_back(index); });
  log.Append("一");
  log.Append("");
  log.Append(std::string(3 << 20, 'x'));  // longer than a storage chunk
  log.Append("四");
  ASSERT_EQ(log.Size(), 4u);
  RunLogRow row;
  ASSERT_TRUE(log.Row(3, row));
  EXPECT_EQ(row.timeText, "2025年3月7日12时");
  EXPECT_EQ(row.message, "四");
  ASSERT_TRUE(log.Row(2, row));
  EXPECT_EQ(row.message.size(), 3u << 20);
  log.Clear();
  EXPECT_FALSE(log.Row(0, row));
  log.Append("新");
  EXPECT_EQ(log.Rows()[0].message, "新");
  EXPECT_EQ(told, (std::vector<int64_t>{0, 1, 2, 3, -1, 0}));
}

TEST(RunLog, AppendsFromManyThreadsNeverMix) {
  RunLog log(Noon);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 2000; ++i) log.Append(std::to_string(t) + ":" + std::to_string(i));
    });
  }
  for (auto& th : threads) th.join();
  std::vector<int> next(8, 0);
  for (const RunLogRow& row : log.Rows()) {
    const int t = row.message[0] - '0';
    ASSERT_EQ(row.message, std::to_string(t) + ":" + std::to_string(next[t]));
    ++next[t];
  }
  EXPECT_EQ(next, std::vector<int>(8, 2000));
}

}  // namespace
}  // namespace vorrel

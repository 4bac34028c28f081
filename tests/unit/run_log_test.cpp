#include "engine/run_log.h"
#include "engine/run_log_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vorrel {
namespace {

LocalDateTime Noon() { return {2025, 3, 7, 12, 0, 0}; }

// The n-th reading of a clock that moves one second per reading.
LocalDateTime Tick(int n) { return {2025, 3, 7, n / 3600, n / 60 % 60, n % 60}; }

std::vector<std::string> Messages(const RunLog& log) {
  std::vector<std::string> m;
  for (const RunLogRow& r : log.Rows()) m.push_back(r.message);
  return m;
}

TEST(RunLog, KeepsRowsInOrderUntilCleared) {
  RunLog log(Noon);
  std::vector<size_t> told;
  log.SetChangeNotifier([&](size_t rows) { told.push_back(rows); });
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
  EXPECT_EQ(told, (std::vector<size_t>{1, 2, 3, 4, 0, 1}));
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

TEST(RunLog, TimesNeverGoBackWhenThreadsAppendTogether) {
  // Every reading of this clock is one second later than the one before, so
  // row i must carry reading i: a time read before taking the lock would let
  // a later reading land in an earlier row.
  std::atomic<int> readings{0};
  RunLog log([&readings] { return Tick(readings.fetch_add(1)); });
  constexpr int kThreads = 8, kRows = 4000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&log] {
      for (int i = 0; i < kRows; ++i) log.Append("窗口【1】执行开始了");
    });
  }
  for (auto& th : threads) th.join();
  const std::vector<RunLogRow> rows = log.Rows();
  ASSERT_EQ(rows.size(), size_t{kThreads} * kRows);
  for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].timeText, DateTimeText(Tick(static_cast<int>(i)))) << i;
}

TEST(RunLog, NotifierRunsOutsideTheLockAndMayReadTheLog) {
  // A window reading row texts from the notifier (or, as the program does,
  // later on its own thread while a worker appends) must never wait for a
  // lock the notifier holds: here the notifier reads the log itself.
  RunLog log(Noon);
  std::vector<std::string> seen;
  log.SetChangeNotifier([&](size_t rows) {
    RunLogRow row;
    if (rows > 0 && log.Row(rows - 1, row)) seen.push_back(row.message);
    EXPECT_EQ(log.Size(), rows);
  });
  log.Append("a");
  log.Append("b");
  log.Clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(RunLog, KeepsTheNewestRowsAndSaysHowManyWentFirst) {
  // At most 10 rows; 4 of the oldest go at once.
  RunLog log(Noon, 10, 4);
  for (int i = 0; i < 9; ++i) log.Append(std::to_string(i));
  EXPECT_EQ(log.Size(), 9u);
  EXPECT_EQ(log.DroppedRows(), 0u);
  log.Append("9");  // no room for this row and the dropped-rows row: 0-3 go
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"较早的4行日志已删除", "4", "5", "6", "7", "8", "9"}));
  for (int i = 10; i < 13; ++i) log.Append(std::to_string(i));
  EXPECT_EQ(log.Size(), 10u);
  log.Append("13");
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"较早的8行日志已删除", "8", "9", "10", "11", "12", "13"}));
  RunLogRow row;
  ASSERT_TRUE(log.Row(0, row));
  EXPECT_EQ(row.timeText, "2025年3月7日12时");
  ASSERT_TRUE(log.Row(6, row));
  EXPECT_EQ(row.message, "13");
  EXPECT_FALSE(log.Row(7, row));
  log.Clear();
  log.Append("x");
  EXPECT_EQ(Messages(log), (std::vector<std::string>{"x"}));
}

TEST(RunLog, AMillionRowsAtMostAndTheirTextFreedWithThem) {
  RunLog log(Noon);
  const std::string message(100, 'm');
  size_t most = 0;
  for (size_t i = 0; i < RunLog::kMaxRows + RunLog::kDropRows; ++i) {
    log.Append(message);
    most = std::max(most, log.Size());
  }
  EXPECT_EQ(most, RunLog::kMaxRows);
  EXPECT_GT(log.DroppedRows(), 0u);
  RunLogRow first;
  ASSERT_TRUE(log.Row(0, first));
  EXPECT_EQ(first.message, DroppedRowsText(log.DroppedRows()));
  EXPECT_EQ(log.Size(), RunLog::kMaxRows + RunLog::kDropRows - log.DroppedRows() + 1);
  // Text of the dropped rows is gone too: not more than a chunk beyond what
  // the kept rows need.
  EXPECT_LT(log.MemoryBytes(), log.Size() * (message.size() + 24) + (2u << 20));
}

// Long rows, each its own text, reach the byte limit long before the row
// limit: the oldest go until there is room again, and the newest are kept
// whole and in order.
TEST(RunLog, KeepsTheNewestRowsWithinItsTextBytes) {
  constexpr size_t kLimit = 4 * RunLog::kTextSlack;
  RunLog log(Noon, RunLog::kMaxRows, RunLog::kDropRows, kLimit);
  const auto row = [](int i) { return std::to_string(i) + ":" + std::string(1000, 'p'); };
  constexpr int kRows = 12000;  // about 12 MB of text
  for (int i = 0; i < kRows; ++i) log.Append(row(i));
  const std::vector<std::string> kept = Messages(log);
  const uint64_t dropped = log.DroppedRows();
  ASSERT_GT(dropped, 0u);
  ASSERT_EQ(kept.size(), kRows - dropped + 1);
  EXPECT_EQ(kept.front(), DroppedRowsText(dropped));
  size_t text = 0;
  for (size_t i = 1; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i], row(static_cast<int>(dropped + i - 1)));
    text += kept[i].size();
  }
  // Within the limit, and short of it by less than the block dropped last.
  EXPECT_LE(text, kLimit);
  EXPECT_GT(text, kLimit - 2 * RunLog::kTextSlack);
  EXPECT_LE(log.MemoryBytes(), kLimit + kept.size() * 24);
  // The log goes on taking rows.
  log.Append("最后");
  EXPECT_EQ(Messages(log).back(), "最后");
}

// Workers write the same few lines again and again, many in one second: a
// row then costs a few bytes, and every row keeps its own time and text
// through the drops of older ones.
TEST(RunLog, RepeatedLinesCostAFewBytesAndKeepTheirTimes) {
  int second = 0;
  RunLog log([&] { return Tick(second); }, 1000, 100);
  const auto message = [](int i) { return "窗口【" + std::to_string(1000 + i % 88) + "】执行开始了"; };
  const auto secondOf = [](int i) { return i / 7 % 3000; };
  constexpr int kRows = 250'000;
  for (int i = 0; i < kRows; ++i) {
    second = secondOf(i);
    log.Append(message(i));
  }
  const std::vector<RunLogRow> rows = log.Rows();
  const uint64_t dropped = log.DroppedRows();
  ASSERT_EQ(rows.size(), kRows - dropped + 1);
  for (size_t r = 1; r < rows.size(); ++r) {
    const int i = static_cast<int>(dropped + r - 1);
    ASSERT_EQ(rows[r].message, message(i)) << i;
    ASSERT_EQ(rows[r].timeText, DateTimeText(Tick(secondOf(i)))) << i;
  }
  // 88 texts, a time per 7 rows, 4 bytes a row.
  EXPECT_LT(log.MemoryBytes(), rows.size() * 4 + (rows.size() / 7 + 1) * 16 + 88 * 256);

  RunLog big(Noon);
  for (int i = 0; i < kRows; ++i) big.Append(message(i));
  EXPECT_LT(big.MemoryBytes(), size_t{kRows} * 5) << "about 4 bytes a row";
}

TEST(RunLog, AListenerGetsEveryRowOnceInOrderFromManyThreads) {
  RunLog log(Noon, 1000, 100);
  log.Append("before");  // rows from before the listener are not told
  std::vector<std::pair<int64_t, std::string>> written;
  log.SetListener([&written](int64_t sequence, const RunLogRow& row) { written.push_back({sequence, row.message}); });
  constexpr int kThreads = 8, kRows = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kRows; ++i) log.Append(std::to_string(t) + ":" + std::to_string(i));
    });
  }
  for (auto& th : threads) th.join();
  // Rows dropped from the log had been written before they went.
  ASSERT_EQ(written.size(), size_t{kThreads} * kRows);
  std::vector<int> next(kThreads, 0);
  for (size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].first, static_cast<int64_t>(i + 1));
    const std::string& m = written[i].second;
    const int t = m[0] - '0';
    ASSERT_EQ(m, std::to_string(t) + ":" + std::to_string(next[t]));
    ++next[t];
  }
  // After a clear only new rows follow.
  log.Clear();
  log.Append("after");
  EXPECT_EQ(written.back().second, "after");
  EXPECT_EQ(written.size(), size_t{kThreads} * kRows + 1);
}

// Rows carry the window they are about, kept with their text: the same
// words about two windows are two texts, and rows cost what they did.
TEST(RunLog, RowsCarryTheirWindow) {
  RunLog log(Noon);
  log.Append("窗口【5】执行开始了", 5);
  log.Append("同一句", 5);
  log.Append("同一句", 6);
  log.Append("停止运行：没有正在运行的窗口");
  const std::vector<RunLogRow> rows = log.Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].window, 5);
  EXPECT_EQ(rows[1].window, 5);
  EXPECT_EQ(rows[2].window, 6);
  EXPECT_EQ(rows[2].message, "同一句");
  EXPECT_EQ(rows[3].window, 0);
  RunLogRow row;
  ASSERT_TRUE(log.Row(2, row));
  EXPECT_EQ(row.window, 6);

  RunLog big(Noon);
  constexpr int kRows = 250'000;
  for (int i = 0; i < kRows; ++i) big.Append("窗口【" + std::to_string(1000 + i % 88) + "】执行开始了", 1000 + i % 88);
  EXPECT_LT(big.MemoryBytes(), size_t{kRows} * 5) << "about 4 bytes a row";
}

// A view of one window shows its rows alone, takes in new ones at each
// refresh, and lets go of those the log drops or clears.
TEST(RunLogWindowView, ShowsOneWindowsRowsThroughAppendsDropsAndClears) {
  RunLog log(Noon, 100, 10);
  RunLogWindowView view(log, 7);
  const auto append = [&log](int i) {
    const int64_t window = i % 3 == 0 ? 7 : 8;
    log.Append("窗口【" + std::to_string(window) + "】第" + std::to_string(i) + "行", window);
  };
  for (int i = 0; i < 30; ++i) append(i);
  EXPECT_EQ(view.Size(), 0u) << "until its first refresh";
  EXPECT_FALSE(view.Refresh());
  ASSERT_EQ(view.Size(), 10u);
  RunLogRow row;
  ASSERT_TRUE(view.Row(1, row));
  EXPECT_EQ(row.message, "窗口【7】第3行");
  EXPECT_EQ(row.window, 7);
  EXPECT_FALSE(view.Row(10, row));
  for (int i = 30; i < 60; ++i) append(i);
  EXPECT_FALSE(view.Refresh()) << "only grown";
  EXPECT_EQ(view.Size(), 20u);
  // The log keeps 100 rows, dropping 10 at a time: the window's oldest go.
  for (int i = 60; i < 120; ++i) append(i);
  EXPECT_TRUE(view.Refresh());
  ASSERT_TRUE(view.Row(0, row));
  const uint64_t kept = log.Size() - 1;  // less the dropped-rows row
  EXPECT_EQ(view.Size(), (kept + 2) / 3);
  EXPECT_EQ(row.message, "窗口【7】第" + std::to_string((120 - kept + 2) / 3 * 3) + "行");
  ASSERT_TRUE(view.Row(view.Size() - 1, row));
  EXPECT_EQ(row.message, "窗口【7】第117行");
  log.Clear();
  EXPECT_FALSE(view.Row(0, row)) << "cleared since the last refresh";
  EXPECT_TRUE(view.Refresh());
  EXPECT_EQ(view.Size(), 0u);
  append(120);
  append(121);
  view.Refresh();
  ASSERT_EQ(view.Size(), 1u);
  ASSERT_TRUE(view.Row(0, row));
  EXPECT_EQ(row.message, "窗口【7】第120行");
}

}  // namespace
}  // namespace vorrel

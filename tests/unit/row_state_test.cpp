// The rules of a row's cells, the reader that tells what changed, the
// records' claims and the watch that finds windows not answering.
#include <gtest/gtest.h>

#include <map>

#include "engine/answer_watch.h"
#include "engine/row_words.h"

namespace vorrel {
namespace {

RowState Live(RowPhase phase) {
  RowState s;
  s.window = 10;
  s.phase = phase;
  return s;
}

TEST(RowCells, FollowTheStateRules) {
  struct Case {
    RowPhase phase;
    bool paused, notAnswering;
    int64_t done, passes;
    int32_t line;
    ActionKind kind;
    RowCells want;
  } cases[] = {
      {RowPhase::kNone, false, false, 0, 0, 0, ActionKind::kNone, {"", "", ""}},
      {RowPhase::kRunning, false, false, 0, 10, 0, ActionKind::kNone, {"运行中", "0/10", ""}},
      {RowPhase::kRunning, false, false, 3, 10, 12, ActionKind::kFindImage, {"运行中", "3/10", "12 找图"}},
      {RowPhase::kRunning, false, false, 3, 0, 2, ActionKind::kDelay, {"运行中", "3", "2 延时"}},
      {RowPhase::kWaiting, false, false, 0, 1, 2, ActionKind::kDelay, {"等待中", "0/1", "2 延时"}},
      {RowPhase::kWaiting, true, false, 0, 1, 2, ActionKind::kDelay, {"已暂停", "0/1", "2 延时"}},
      {RowPhase::kRunning, true, true, 0, 1, 1, ActionKind::kKeyPress, {"未响应", "0/1", "1 键盘单个按键"}},
      {RowPhase::kWaiting, false, true, 0, 0, 1, ActionKind::kKeyPress, {"未响应", "0", "1 键盘单个按键"}},
      // A line that is no action shows its number alone.
      {RowPhase::kRunning, false, false, 0, 0, 4, ActionKind::kNone, {"运行中", "0", "4"}},
      // Once the worker has ended, neither a pause nor a silence shows.
      {RowPhase::kDone, true, true, 10, 10, 5, ActionKind::kLeftUp, {"已完成", "10/10", "5 鼠标左键松开"}},
      {RowPhase::kStopped, false, true, 2, 0, 5, ActionKind::kLeftUp, {"已停止", "2", "5 鼠标左键松开"}},
      {RowPhase::kFault, false, false, 0, 3, 0, ActionKind::kNone, {"出错", "0/3", ""}},
      {RowPhase::kClosed, false, false, 1, 3, 2, ActionKind::kJump, {"已关闭", "1/3", "2 跳转"}},
      {RowPhase::kRunning, false, false, 1, 123456789012, 2, ActionKind::kJump, {"运行中", "1/123456789012", "2 跳转"}},
  };
  for (const Case& c : cases) {
    RowState s = Live(c.phase);
    s.paused = c.paused;
    s.notAnswering = c.notAnswering;
    s.passesDone = c.done;
    s.passes = c.passes;
    s.line = c.line;
    s.kind = c.kind;
    EXPECT_EQ(CellsOf(s), c.want) << c.want.state << " " << c.want.passes << " " << c.want.line;
  }
}

TEST(RowRecord, ReadsBackWhatItsWritersWrote) {
  RowRecord r;
  r.Begin(5);
  r.SetLine(1 << 22, ActionKind::kFindColour);
  r.PassDone();
  r.PassDone();
  r.SetPaused(true);
  r.SetNotAnswering(true);
  const RowState s = r.Read();
  EXPECT_EQ(s.phase, RowPhase::kRunning);
  EXPECT_EQ(s.line, 1 << 22);
  EXPECT_EQ(s.kind, ActionKind::kFindColour);
  EXPECT_EQ(s.passesDone, 2);
  EXPECT_EQ(s.passes, 5);
  EXPECT_TRUE(s.paused && s.notAnswering);
  r.Begin(0);  // a fresh worker starts afresh, but the watch's word is the watch's
  EXPECT_EQ(CellsOf(r.Read()), (RowCells{"未响应", "0", ""}));
}

const auto kNoneHeld = [](const RowRecord&) { return false; };

TEST(RowStates, AWindowKeepsItsRecordAndANewOneTakesTheOldestFree) {
  RowStates states;
  RowRecord& first = states.Claim(1, {1, "a"}, kNoneHeld);
  first.Begin(3);
  first.PassDone();
  first.SetPhase(RowPhase::kDone);
  // Claimed again, the window's own record, as it was.
  EXPECT_EQ(&states.Claim(1, {4, "a2"}, kNoneHeld), &first);
  EXPECT_EQ(first.Read().passesDone, 1);
  EXPECT_EQ(states.Identity(first).row, 4);
  EXPECT_EQ(states.Identity(first).title, "a2");
  // Fill every other record; the next window takes the record claimed
  // longest ago that no live worker holds, emptied.
  for (int64_t w = 2; w <= RowStates::kRecords; ++w) states.Claim(w, {}, kNoneHeld);
  RowRecord& second = states.Claim(100000, {}, [&](const RowRecord& r) { return &r == &first; });
  EXPECT_NE(&second, &first);
  EXPECT_EQ(second.Read().window, 100000);
  EXPECT_EQ(second.Read().phase, RowPhase::kNone);
  EXPECT_EQ(first.Read().window, 1);
  RowRecord& third = states.Claim(100001, {}, kNoneHeld);
  EXPECT_EQ(&third, &first) << "the oldest claim not held";
  EXPECT_EQ(CellsOf(third.Read()), RowCells{});
}

TEST(RowCellsReader, TellsOnlyTheCellsThatChanged) {
  RowStates states;
  RowCellsReader reader;
  EXPECT_TRUE(reader.Read(states).empty());
  RowRecord& r = states.Claim(42, {}, kNoneHeld);
  EXPECT_TRUE(reader.Read(states).empty()) << "a record not yet begun has empty cells";
  r.Begin(2);
  std::vector<RowCellsReader::Change> changes = reader.Read(states);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].window, 42);
  EXPECT_EQ(changes[0].cells, (RowCells{"运行中", "0/2", ""}));
  EXPECT_EQ(changes[0].changed, RowCellsReader::kStateCell | RowCellsReader::kPassesCell);
  EXPECT_TRUE(reader.Read(states).empty());
  r.SetLine(3, ActionKind::kDelay);
  changes = reader.Read(states);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].changed, RowCellsReader::kLineCell);
  r.SetPhase(RowPhase::kDone);
  changes = reader.Read(states);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].changed, RowCellsReader::kStateCell);
  // A change that the cells do not show (the watch's word after the end) is none.
  r.SetNotAnswering(true);
  EXPECT_TRUE(reader.Read(states).empty());
  EXPECT_EQ(reader.Cells(42), (RowCells{"已完成", "0/2", "3 延时"}));
  EXPECT_EQ(reader.Cells(43), RowCells{});
  // The record goes to another window: the first one's cells go empty.
  for (int64_t w = 1000; w < 1000 + RowStates::kRecords; ++w) states.Claim(w, {}, kNoneHeld);
  changes = reader.Read(states);
  bool emptied = false;
  for (const auto& c : changes) emptied = emptied || (c.window == 42 && c.cells == RowCells{});
  EXPECT_TRUE(emptied);
  EXPECT_EQ(reader.Cells(42), RowCells{});
}

struct Told : RunNotices {
  std::vector<std::string> told;
  void Notice(const std::string& text) override { told.push_back(text); }
};

struct Watch : ::testing::Test {
  RowStates states;
  RunLog log;
  Told notices;
  std::map<int64_t, bool> hung;
  std::map<int64_t, int> asked;
  AnswerWatch watch{states,
                    [this](int64_t w) {
                      ++asked[w];
                      return hung[w];
                    },
                    log, &notices};
  RowRecord& Started(int64_t window, int row) {
    RowRecord& r = states.Claim(window, {row, "标题" + std::to_string(row)}, [](const RowRecord&) { return false; });
    r.Begin(0);
    return r;
  }
};

TEST_F(Watch, TwoHungLooksMakeARowNotAnsweringAndOneAnswerEndsIt) {
  RowRecord& r = Started(7, 1);
  RowRecord& other = Started(8, 2);
  hung[7] = true;
  EXPECT_TRUE(watch.Look(0));
  EXPECT_FALSE(r.Read().notAnswering) << "one look may catch a thread just woken";
  EXPECT_TRUE(watch.Look(500));
  EXPECT_TRUE(r.Read().notAnswering);
  EXPECT_FALSE(other.Read().notAnswering);
  hung[7] = false;
  watch.Look(1000);
  EXPECT_FALSE(r.Read().notAnswering);
  // Hung, answering, hung: no two hung looks in a row.
  hung[7] = true;
  watch.Look(1500);
  hung[7] = false;
  watch.Look(2000);
  hung[7] = true;
  watch.Look(2500);
  EXPECT_FALSE(r.Read().notAnswering);
  EXPECT_TRUE(notices.told.empty());
}

TEST_F(Watch, ThirtySecondsNotAnsweringAreToldOnceAnEpisode) {
  RowRecord& r = Started(7, 3);
  hung[7] = true;
  for (int64_t t = 0; t <= 40000; t += 500) watch.Look(t);
  EXPECT_EQ(notices.told, std::vector<std::string>{"第3行“标题3”：窗口【7】已经30秒没有响应"});
  ASSERT_EQ(log.Size(), 1u);
  EXPECT_EQ(log.Rows()[0].message, "窗口【7】已经30秒没有响应");
  EXPECT_EQ(log.Rows()[0].window, 7);
  // A second episode is told again, 30 s after it showed "未响应".
  hung[7] = false;
  watch.Look(40500);
  hung[7] = true;
  for (int64_t t = 41000; t < 41000 + 30500; t += 500) watch.Look(t);
  EXPECT_EQ(notices.told.size(), 1u) << "30 s from 41.5 s are not over at 71 s";
  watch.Look(71500);
  EXPECT_EQ(notices.told.size(), 2u);
  EXPECT_TRUE(r.Read().notAnswering);
}

TEST_F(Watch, OnlyLiveRowsAreAskedAndAnEndedOneLeavesNotAnswering) {
  RowRecord& r = Started(7, 1);
  hung[7] = true;
  watch.Look(0);
  watch.Look(500);
  ASSERT_TRUE(r.Read().notAnswering);
  r.SetPhase(RowPhase::kStopped);
  EXPECT_FALSE(watch.Look(1000)) << "no live row";
  EXPECT_FALSE(r.Read().notAnswering);
  EXPECT_EQ(asked[7], 2);
  states.Claim(9, {}, [](const RowRecord&) { return false; });  // claimed, never begun
  watch.Look(1500);
  EXPECT_EQ(asked.count(9), 0u);
}

}  // namespace
}  // namespace vorrel

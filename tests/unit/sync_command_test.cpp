#include "cli/sync_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

TEST(SyncArguments, Accepted) {
  SyncArguments o;
  std::string error;
  ASSERT_TRUE(ParseSyncArguments({"--leader", "100", "--hwnd", "200", "--hwnd", "300", "--seconds", "5"}, o, error))
      << error;
  EXPECT_EQ(o.leader, 100);
  EXPECT_EQ(o.followers, (std::vector<int64_t>{200, 300}));
  EXPECT_FALSE(o.byKeyword);
  EXPECT_EQ(o.seconds, 5);
  EXPECT_FALSE(o.proportional);
  ASSERT_TRUE(ParseSyncArguments({"--keyword", "记事本", "--proportional", "--leader", "7"}, o, error)) << error;
  EXPECT_EQ(o.leader, 7);
  EXPECT_TRUE(o.followers.empty());
  EXPECT_TRUE(o.byKeyword);
  EXPECT_EQ(o.keyword, "记事本");
  EXPECT_EQ(o.seconds, 0);
  EXPECT_TRUE(o.proportional);
}

TEST(SyncArguments, Refused) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--hwnd", "2"},                                     // no leader
      {"--leader", "1"},                                   // nowhere to go
      {"--leader", "1", "--hwnd", "2", "--keyword", "a"},  // both
      {"--leader", "1", "--leader", "3", "--hwnd", "2"},
      {"--leader", "0", "--hwnd", "2"},
      {"--leader", "-1", "--hwnd", "2"},
      {"--leader", "1", "--hwnd", "2x"},
      {"--leader", "1", "--hwnd"},
      {"--leader", "1", "--keyword", ""},
      {"--leader", "1", "--keyword", "a", "--keyword", "b"},
      {"--leader", "1", "--hwnd", "2", "--seconds", "0"},
      {"--leader", "1", "--hwnd", "2", "--seconds", "1.5"},
      {"--leader", "1", "--hwnd", "2", "--seconds", "9999999999"},
      {"--leader", "1", "--hwnd", "2", "--loops", "2"},
  };
  for (const auto& args : cases) {
    SyncArguments o;
    std::string error;
    EXPECT_FALSE(ParseSyncArguments(args, o, error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty()) << ::testing::PrintToString(args);
  }
}

// Top-level windows 10 ("Game 1", the leader), 20 ("Game 2") and 30
// ("Game 3"); 21 is a child of 20, and 11 of the leader.
class Games : public WindowTree {
 public:
  int64_t Desktop() const override { return 1; }
  int64_t FirstChild(int64_t w) const override { return w == 1 ? 10 : 0; }
  int64_t NextSibling(int64_t w) const override { return w == 10 ? 20 : w == 20 ? 30 : 0; }
  bool IsVisible(int64_t) const override { return true; }
  std::string Title(int64_t w) const override { return "Game " + std::to_string(w / 10); }
  std::string ClassName(int64_t) const override { return "C"; }
  uint32_t ProcessId(int64_t) const override { return 5; }
  std::string ProcessImagePath(uint32_t) const override { return ""; }
};

int64_t TopLevelOf(int64_t w) {
  if (w == 10 || w == 20 || w == 30) return w;
  if (w == 11 || w == 21) return w - 1;
  return 0;
}

TEST(SyncFollowers, EachWindowOnceAsItsTopLevelWindowTheLeaderLeftOut) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int64_t> followers;  // empty: refused
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--leader", "10", "--keyword", "game"}, {20, 30}, ""},
      {{"--leader", "11", "--keyword", "GAME"}, {20, 30}, ""},
      {{"--leader", "10", "--hwnd", "30", "--hwnd", "21", "--hwnd", "20", "--hwnd", "11"}, {30, 20}, ""},
      {{"--leader", "10", "--hwnd", "10"}, {}, "除了主窗口，没有可以同步的窗口"},
      {{"--leader", "20", "--keyword", "game 2"}, {}, "除了主窗口，没有标题含有“game 2”的窗口"},
      {{"--leader", "10", "--keyword", "nothing"}, {}, "除了主窗口，没有标题含有“nothing”的窗口"},
      {{"--leader", "10", "--hwnd", "20", "--hwnd", "99"}, {}, "没有句柄为 99 的窗口"},
      {{"--leader", "30", "--keyword", "game"}, {}, "最多同步到 1 个窗口，找到了 2 个"},
  };
  for (const Case& c : cases) {
    SyncArguments o;
    std::string error;
    ASSERT_TRUE(ParseSyncArguments(c.args, o, error)) << error;
    std::vector<int64_t> followers;
    const size_t limit = c.error.starts_with("最多") ? 1 : 88;
    EXPECT_EQ(ResolveFollowers(Games(), o, TopLevelOf, limit, followers, error), c.error.empty())
        << ::testing::PrintToString(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(followers, c.followers) << ::testing::PrintToString(c.args);
    } else {
      EXPECT_EQ(error, c.error) << ::testing::PrintToString(c.args);
    }
  }
}

TEST(SyncFollowers, TheRunnerSaysWhatItDoesAndHowToStop) {
  EXPECT_EQ(SyncRunnerStartText(132, "游戏 1", 2, 0),
            "同步操作已开始：在主窗口 132“游戏 1”里的点击、拖动、滚轮和按键，同时在后台发给另外 2 "
            "个窗口；按 Ctrl+C 停止，主窗口关闭时也会停止。输入的内容不会被记录。");
  EXPECT_NE(SyncRunnerStartText(132, "", 2, 30).find("按 Ctrl+C 停止（或等 30 秒）"), std::string::npos);
}

}  // namespace
}  // namespace vorrel

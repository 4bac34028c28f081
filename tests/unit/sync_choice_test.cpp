#include "ui/main_window/sync_choice.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

std::vector<TargetRow> Rows(const std::vector<std::string>& handles) {
  std::vector<TargetRow> rows;
  for (const std::string& h : handles) rows.push_back({std::to_string(rows.size() + 1), "窗口", h, {}});
  return rows;
}

TEST(SyncChoice, TheSelectedRowLeadsAndEveryOtherRowFollowsOnce) {
  struct Case {
    std::vector<std::string> handles;
    int selected;
    int64_t leader;
    std::vector<int64_t> followers;
    std::string errorStart;  // empty: chosen
  };
  const std::vector<Case> cases = {
      {{"100", "200", "300"}, 1, 200, {100, 300}, ""},
      {{"100", "200", "100", "300", "200"}, 0, 100, {200, 300}, ""},
      {{"100", "200"}, -1, 0, {}, "请先在列表里选中一行作为主窗口"},
      {{"100", "200"}, 2, 0, {}, "请先在列表里选中一行作为主窗口"},
      {{}, -1, 0, {}, "列表里还没有窗口"},
      {{"100"}, 0, 0, {}, "列表里除了主窗口没有别的窗口"},
      {{"100", "100"}, 1, 0, {}, "列表里除了主窗口没有别的窗口"},
  };
  for (const Case& c : cases) {
    SyncWindows windows;
    std::string error;
    const bool chosen = ChooseSyncWindows(Rows(c.handles), c.selected, windows, error);
    EXPECT_EQ(chosen, c.errorStart.empty()) << ::testing::PrintToString(c.handles) << " " << c.selected;
    if (chosen) {
      EXPECT_EQ(windows.leader, c.leader);
      EXPECT_EQ(windows.followers, c.followers);
    } else {
      EXPECT_TRUE(error.starts_with(c.errorStart)) << error;
    }
  }
}

}  // namespace
}  // namespace vorrel

#include "targets/window_utility.h"

#include <gtest/gtest.h>

#include <map>

namespace vorrel {
namespace {

struct FakeWindow {
  int64_t parent;
  std::string title;
  bool visible = true;
  std::string className = "C";
  uint32_t process = 1;
};

// Windows in Z order: the order of the map's insertion list per parent.
class FakeTree : public WindowTree {
 public:
  std::vector<std::pair<int64_t, FakeWindow>> windows;

  int64_t Desktop() const override { return 1; }
  int64_t FirstChild(int64_t w) const override { return After(w, 0); }
  int64_t NextSibling(int64_t w) const override { return After(Get(w).parent, w); }
  bool IsVisible(int64_t w) const override { return Get(w).visible; }
  std::string Title(int64_t w) const override { return Get(w).title; }
  std::string ClassName(int64_t w) const override { return Get(w).className; }
  uint32_t ProcessId(int64_t w) const override { return Get(w).process; }
  std::string ProcessImagePath(uint32_t p) const override { return p == 2 ? "C:\\App\\Note.EXE" : ""; }
  uint32_t OwnProcessId() const override { return ownProcess; }
  int64_t OwnConsoleWindow() const override { return ownConsole; }

  uint32_t ownProcess = 0;
  int64_t ownConsole = 0;

 private:
  const FakeWindow& Get(int64_t w) const {
    for (const auto& [h, fw] : windows) {
      if (h == w) return fw;
    }
    static const FakeWindow none{0, ""};
    return none;
  }
  // The first child of `parent` listed after `previous` (0: the first).
  int64_t After(int64_t parent, int64_t previous) const {
    bool passed = previous == 0;
    for (const auto& [h, fw] : windows) {
      if (fw.parent != parent) continue;
      if (passed) return h;
      passed = h == previous;
    }
    return 0;
  }
};

struct Discovery : ::testing::Test {
  FakeTree tree;
  void SetUp() override {
    tree.windows = {
        {10, {1, "无标题 - 记事本"}},  {11, {10, "edit child"}},     {12, {10, "second child"}},
        {20, {1, "Hello World"}},     {30, {1, "hidden hello", false}}, {40, {1, "", true, "Shell", 2}},
        {50, {1, "无标题 - 记事本 2"}}, {51, {40, "hello inside"}},
    };
  }
  std::vector<std::string> Handles(const std::vector<TargetRow>& rows) {
    std::vector<std::string> h;
    for (const TargetRow& r : rows) h.push_back(r.handle);
    return h;
  }
};

TEST_F(Discovery, KeywordMatchesVisibleTopLevelTitlesIgnoringLatinCase) {
  EXPECT_EQ(Handles(RowsForKeyword(tree, "HELLO")), std::vector<std::string>{"20"});
  EXPECT_EQ(Handles(RowsForKeyword(tree, "")), (std::vector<std::string>{"10", "20", "40", "50"}));
  EXPECT_EQ(Handles(RowsForKeyword(tree, "nothing")), std::vector<std::string>{});
}

TEST_F(Discovery, NotepadKeywordListsFirstChildrenOnlyWhenExact) {
  const std::vector<TargetRow> rows = RowsForKeyword(tree, "记事本");
  EXPECT_EQ(Handles(rows), (std::vector<std::string>{"11", "0"}));
  EXPECT_EQ(rows[0].title, "无标题 - 记事本");
  EXPECT_EQ(rows[1].id, "2");
  EXPECT_EQ(Handles(RowsForKeyword(tree, "记事本 ")), std::vector<std::string>{"50"});
}

TEST_F(Discovery, FiltersAndNthChild) {
  const WindowUtility utility(tree);
  std::vector<int64_t> handles{99};
  WindowFilter filter;
  filter.includeHidden = true;
  filter.titleKeyword = "hello";
  EXPECT_EQ(utility.EnumerateWindows(handles, filter), 2);
  EXPECT_EQ(handles, (std::vector<int64_t>{20, 30}));
  filter = {};
  filter.classText = "she";
  filter.processImageName = "c:\\app\\note.exe";
  utility.EnumerateWindows(handles, filter);
  EXPECT_EQ(handles, std::vector<int64_t>{40});
  filter = {};
  filter.titleKeyword = "无标题 - 记事本";
  filter.exactTitle = true;
  utility.EnumerateWindows(handles, filter);
  EXPECT_EQ(handles, std::vector<int64_t>{10});
  EXPECT_EQ(utility.NthChildWindow(10, 1), 11);
  EXPECT_EQ(utility.NthChildWindow(10, 2), 12);
  EXPECT_EQ(utility.NthChildWindow(10, 3), 0);
}

TEST_F(Discovery, TheProgramsOwnWindowsAndItsConsoleAreNeverListedNorPicked) {
  tree.windows.push_back({60, {1, "Vorrel hello", true, "Main", 3}});
  tree.windows.push_back({61, {60, "start"}});  // a control inside it
  tree.windows.push_back({70, {1, "vorrel-cli run --keyword hello", true, "Console", 4}});
  tree.ownProcess = 3;
  tree.ownConsole = 70;
  const std::vector<TargetRow> rows = RowsForKeyword(tree, "hello");
  EXPECT_EQ(Handles(rows), std::vector<std::string>{"20"});
  EXPECT_EQ(rows[0].id, "1");
  EXPECT_EQ(Handles(RowsForKeyword(tree, "")), (std::vector<std::string>{"10", "20", "40", "50"}));
  tree.windows[9].second.process = 3;  // the control inside the program's window
  EXPECT_FALSE(PickedRow(tree, 60, 60));
  EXPECT_FALSE(PickedRow(tree, 61, 60));
  EXPECT_FALSE(PickedRow(tree, 70, 70));
  // Without an own process or console nothing is left out.
  tree.ownProcess = 0;
  tree.ownConsole = 0;
  EXPECT_EQ(Handles(RowsForKeyword(tree, "hello")), (std::vector<std::string>{"20", "60", "70"}));
}

TEST_F(Discovery, APickedControlShowsItsProgramsTitle) {
  const std::optional<TargetRow> control = PickedRow(tree, 11, 10);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->title, "无标题 - 记事本");
  EXPECT_EQ(control->handle, "11");
  EXPECT_EQ(PickedRow(tree, 20, 20)->title, "Hello World");
  // No window under the cursor: the handle 0 with an empty title.
  EXPECT_EQ(PickedRow(tree, 0, 0)->handle, "0");
  EXPECT_EQ(PickedRow(tree, 0, 0)->title, "");
}

TEST(TargetRows, DuplicatesGoAndRowsAreRenumbered) {
  std::vector<TargetRow> rows{{"1", "a", "5"}, {"2", "b", "7"}, {"3", "c", "5"}, {"4", "d", "7"}, {"5", "e", "9"}};
  RemoveDuplicateRows(rows, kColumnHandle);
  RenumberRows(rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "a");
  EXPECT_EQ(rows[2].handle, "9");
  EXPECT_EQ(rows[2].id, "3");
  EXPECT_EQ(RowCountText(rows.size()), "数据量：3");
}

}  // namespace
}  // namespace vorrel

#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/usage.h"

namespace vorrel {
namespace {

TEST(RunArguments, ReadsScriptTargetsAndPasses) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunArguments(
      {"s.txt", "--keyword", "记事本", "--hwnd", "123", "--keyword", "", "--all-windows", "--loops", "3"}, o, error))
      << error;
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_EQ(o.keywords, (std::vector<std::string>{"记事本", ""}));
  EXPECT_TRUE(o.allWindows);
  EXPECT_EQ(o.windows, std::vector<int64_t>{123});
  EXPECT_EQ(o.loops, "3");
  EXPECT_FALSE(o.endless);
  EXPECT_TRUE(o.shareKeyState);
  ASSERT_TRUE(ParseRunArguments({"--endless", "s.txt", "--no-key-state"}, o, error));
  EXPECT_TRUE(o.endless);
  EXPECT_EQ(o.loops, "1");
  EXPECT_FALSE(o.shareKeyState);
  ASSERT_TRUE(ParseRunArguments({"s.txt", "--loops", "007"}, o, error));
  EXPECT_EQ(o.loops, "007");
}

TEST(RunArguments, RefusesBadUsageWithItsReason) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "run 要给出脚本文件"},
      {{"--loops", "2"}, "run 要给出脚本文件"},
      {{"s.txt", "--loops"}, "--loops 后面缺少值"},
      {{"s.txt", "--loops", "two"}, "--loops 要写整数，不是“two”"},
      {{"s.txt", "--loops", "-1"}, "--loops 要写整数，不是“-1”"},
      {{"s.txt", "--loops", "0"}, "--loops 0 一遍也不会执行：请写1或更大的整数，或者用 --endless"},
      {{"s.txt", "--loops", "000"}, "--loops 0 一遍也不会执行：请写1或更大的整数，或者用 --endless"},
      {{"s.txt", "--hwnd", "0x12"}, "--hwnd 要写十进制的窗口句柄，不是“0x12”"},
      {{"s.txt", "--hwnd", "0"}, "--hwnd 要写十进制的窗口句柄，不是“0”"},
      {{"s.txt", "--loops", "2", "--endless"}, "--loops 和 --endless 只能用一个"},
      {{"s.txt", "t.txt"}, "只能给一个脚本文件，多出了“t.txt”"},
      {{"s.txt", "--fast"}, "未知的选项 --fast"},
      {{"s.txt", "--keyword", ""}, "--keyword \"\" 会选中所有有标题的窗口；确实要这样，请加上 --all-windows"},
      {{"s.txt", "--keyword", "a", "--keyword", ""},
       "--keyword \"\" 会选中所有有标题的窗口；确实要这样，请加上 --all-windows"},
  };
  for (const auto& [args, reason] : cases) {
    RunOptions o;
    std::string error;
    EXPECT_FALSE(ParseRunArguments(args, o, error)) << ::testing::PrintToString(args);
    EXPECT_EQ(error, reason) << ::testing::PrintToString(args);
  }
}

class TwoWindows : public WindowTree {
 public:
  int64_t Desktop() const override { return 1; }
  int64_t FirstChild(int64_t w) const override { return w == 1 ? 10 : 0; }
  int64_t NextSibling(int64_t w) const override { return w == 10 ? 20 : 0; }
  bool IsVisible(int64_t) const override { return true; }
  std::string Title(int64_t w) const override { return w == 10 ? "Probe A" : w == 20 ? "Probe\tB\r\n2" : ""; }
  std::string ClassName(int64_t) const override { return "C"; }
  uint32_t ProcessId(int64_t) const override { return 1; }
  std::string ProcessImagePath(uint32_t) const override { return ""; }
};

TEST(RunTargets, HandlesThenKeywordRowsWithoutDuplicates) {
  RunOptions o;
  o.keywords = {"probe\tb", "PROBE"};
  o.windows = {10, 77};
  std::ostringstream out;
  WriteFoundRows(CollectTargets(TwoWindows(), o), out);
  EXPECT_EQ(out.str(), "1\tProbe A\t10\n2\t\t77\n3\tProbe\\tB\\r\\n2\t20\n");
  EXPECT_EQ(RunLogLine({"2025年3月7日14时", "执行暂停了"}), "2025年3月7日14时\t执行暂停了");
}

TEST(RunTargets, ResolvesOrSaysWhyThereIsNothingToRunOn) {
  const auto isWindow = [](int64_t w) { return w == 10 || w == 20 || w == 77; };
  struct Case {
    std::vector<std::string> keywords;
    std::vector<int64_t> windows;
    std::string error;  // empty: resolves
    size_t rows;
    std::vector<std::string> notes;
  } cases[] = {
      {{}, {}, "要在哪些窗口上运行？请给出 --keyword 或 --hwnd", 0, {}},
      {{"nothing"}, {}, "没有标题含有“nothing”的窗口", 0, {}},
      {{"x", "y", "z"}, {}, "没有标题含有“x”、“y”或“z”的窗口", 0, {}},
      {{"probe"}, {78}, "窗口【78】不存在：它已经关闭，或者句柄不对", 0, {}},
      {{"nothing"}, {77}, "", 1, {"没有标题含有“nothing”的窗口"}},
      {{"a", "nothing"}, {}, "", 1, {"没有标题含有“nothing”的窗口"}},
      {{"probe"}, {10}, "", 2, {}},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.keywords = c.keywords;
    o.windows = c.windows;
    std::vector<TargetRow> rows;
    std::string error;
    std::vector<std::string> notes;
    EXPECT_EQ(ResolveTargets(TwoWindows(), o, isWindow, rows, error, notes), c.error.empty()) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(rows.size(), c.rows) << c.error;
    EXPECT_EQ(notes, c.notes) << c.error;
  }
}

TEST(RunTargets, EachRowTakesItsLineOfTheValuesFile) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunArguments({"s.txt", "--hwnd", "5", "--values", "v.txt"}, o, error)) << error;
  EXPECT_EQ(o.valuesPath, "v.txt");
  EXPECT_FALSE(ParseRunArguments({"s.txt", "--values"}, o, error));
  EXPECT_EQ(error, "--values 后面缺少值");

  const std::vector<WindowValues> lines = ParseValuesText("甲\tsecret1\r\n乙\tsecret2\r\n丙\r\n");
  struct Case {
    size_t rows;
    std::vector<std::string> notes;
  } cases[] = {
      {3, {}},
      {2, {"参数文件比窗口列表多 1 行，多出的行没有导入。"}},
      {4, {"参数文件比窗口列表少 1 行，最后 1 个窗口没有参数。"}},
      {5, {"参数文件比窗口列表少 2 行，最后 2 个窗口没有参数。"}},
  };
  for (const Case& c : cases) {
    std::vector<TargetRow> rows(c.rows);
    std::vector<std::string> notes;
    AssignValues(lines, rows, notes);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(rows[1].values, (WindowValues{"乙", "secret2"}));
    for (size_t i = 3; i < rows.size(); ++i) EXPECT_TRUE(rows[i].values.empty());
    for (const std::string& note : notes) EXPECT_EQ(note.find("secret"), std::string::npos);
  }
}

TEST(RunTargets, RowsBeyondTheTableAreNamed) {
  std::vector<TargetRow> rows;
  for (int i = 1; i <= 90; ++i) rows.push_back({std::to_string(i), "W" + std::to_string(i), std::to_string(1000 + i)});
  rows[89].title = "two\nlines";
  EXPECT_EQ(NotStartedLines(rows),
            (std::vector<std::string>{"窗口【1089】“W89”没有启动：最多同时操作88个窗口",
                                      "窗口【1090】“two\\nlines”没有启动：最多同时操作88个窗口"}));
  rows.resize(88);
  EXPECT_TRUE(NotStartedLines(rows).empty());
}

TEST(OneLineTitle, KeepsTextAndEscapesControlCharacters) {
  EXPECT_EQ(OneLineTitle("记事本 - a\\b.txt"), "记事本 - a\\b.txt");
  EXPECT_EQ(OneLineTitle("a\tb\rc\nd\x01"), "a\\tb\\rc\\nd\\x01");
}

TEST(Usage, HelpNamesEveryCommandAndOption) {
  const std::string help = HelpText();
  for (const char* word :
       {"check 脚本文件", "run 脚本文件", "find 关键字", "findimage --hwnd 句柄", "--keyword 关键字", "--all-windows",
        "--hwnd 句柄", "--loops 次数", "--endless", "--values 参数文件", "--bmp 图片", "--direction 方向",
        "--similarity 相似度", "--deviation RRGGBB", "Ctrl+C", "130", "-h、--help、/?"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
  for (const char* word : {"help", "-h", "--help", "/?"}) EXPECT_TRUE(IsHelpWord(word)) << word;
  for (const char* word : {"", "h", "-help", "/h", "HELP"}) EXPECT_FALSE(IsHelpWord(word)) << word;
}

TEST(Usage, ACommandsUsageHoldsOnlyThatCommand) {
  const std::string run = CommandUsage("run");
  EXPECT_NE(run.find("--loops 次数"), std::string::npos);
  EXPECT_EQ(run.find("findimage"), std::string::npos);
  const std::string findimage = CommandUsage("findimage");
  EXPECT_NE(findimage.find("--deviation RRGGBB"), std::string::npos);
  EXPECT_EQ(findimage.find("--loops"), std::string::npos);
  const std::string unknown = CommandUsage("frobnicate");
  for (const char* word : {"check", "run", "find", "findimage", "help"}) {
    EXPECT_NE(unknown.find(std::string("vorrel-cli ") + word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace vorrel

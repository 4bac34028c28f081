#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorrel {
namespace {

TEST(RunArguments, ReadsScriptTargetsAndPasses) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunArguments({"s.txt", "--keyword", "记事本", "--hwnd", "123", "--keyword", "", "--loops", "3"},
                                o, error))
      << error;
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_EQ(o.keywords, (std::vector<std::string>{"记事本", ""}));
  EXPECT_EQ(o.windows, std::vector<int64_t>{123});
  EXPECT_EQ(o.loops, "3");
  EXPECT_FALSE(o.endless);
  EXPECT_TRUE(o.shareKeyState);
  ASSERT_TRUE(ParseRunArguments({"--endless", "s.txt", "--no-key-state"}, o, error));
  EXPECT_TRUE(o.endless);
  EXPECT_EQ(o.loops, "1");
  EXPECT_FALSE(o.shareKeyState);
}

TEST(RunArguments, RefusesBadUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--loops", "2"},
      {"s.txt", "--loops"},
      {"s.txt", "--loops", "two"},
      {"s.txt", "--loops", "-1"},
      {"s.txt", "--hwnd", "0x12"},
      {"s.txt", "--loops", "2", "--endless"},
      {"s.txt", "t.txt"},
      {"s.txt", "--fast"},
  };
  for (const auto& args : cases) {
    RunOptions o;
    std::string error;
    EXPECT_FALSE(ParseRunArguments(args, o, error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

class TwoWindows : public WindowTree {
 public:
  int64_t Desktop() const override { return 1; }
  int64_t FirstChild(int64_t w) const override { return w == 1 ? 10 : 0; }
  int64_t NextSibling(int64_t w) const override { return w == 10 ? 20 : 0; }
  bool IsVisible(int64_t) const override { return true; }
  std::string Title(int64_t w) const override { return w == 10 ? "Probe A" : w == 20 ? "Probe B" : ""; }
  std::string ClassName(int64_t) const override { return "C"; }
  uint32_t ProcessId(int64_t) const override { return 1; }
  std::string ProcessImagePath(uint32_t) const override { return ""; }
};

TEST(RunTargets, KeywordRowsThenHandlesWithoutDuplicates) {
  RunOptions o;
  o.keywords = {"probe b", "PROBE"};
  o.windows = {10, 77};
  std::ostringstream out;
  WriteFoundRows(CollectTargets(TwoWindows(), o), out);
  EXPECT_EQ(out.str(), "1\tProbe B\t20\n2\tProbe A\t10\n3\t\t77\n");
  EXPECT_EQ(RunLogLine({"2025年3月7日14时", "执行暂停了"}), "2025年3月7日14时\t执行暂停了");
}

}  // namespace
}  // namespace vorrel

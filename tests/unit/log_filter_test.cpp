// The choices of whose rows the run log shows.
#include "ui/main_window/log_filter.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

std::vector<std::pair<std::string, int64_t>> Choices(const std::vector<TargetRow>& rows, int64_t chosen) {
  std::vector<std::pair<std::string, int64_t>> out;
  for (const LogFilterChoice& c : LogFilterChoices(rows, chosen)) out.emplace_back(c.text, c.window);
  return out;
}

TEST(LogFilterChoices, AllFirstThenEachListedWindowOnceAndTheChoiceInForceKept) {
  const std::vector<TargetRow> rows = {
      {"1", "无标题 - 记事本", "65636", {}},
      {"2", "", "131108", {}},
      {"3", "again", "65636", {}},  // the same window twice: offered once
      {"4", "no handle", "", {}},
  };
  using C = std::vector<std::pair<std::string, int64_t>>;
  EXPECT_EQ(Choices(rows, 0), (C{{"全部", 0}, {"第1行 65636 无标题 - 记事本", 65636}, {"第2行 131108", 131108}}));
  EXPECT_EQ(Choices(rows, 131108), Choices(rows, 0)) << "a listed choice is not added again";
  // A window chosen and then deleted from the list stays offered.
  EXPECT_EQ(Choices(rows, 7),
            (C{{"全部", 0}, {"第1行 65636 无标题 - 记事本", 65636}, {"第2行 131108", 131108}, {"窗口【7】", 7}}));
  EXPECT_EQ(Choices({}, 0), (C{{"全部", 0}}));
}

}  // namespace
}  // namespace vorrel

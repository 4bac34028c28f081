#include "cli/record_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorrel {
namespace {

TEST(RecordArguments, Accepted) {
  RecordArguments o;
  std::string error;
  ASSERT_TRUE(ParseRecordArguments({"--hwnd", "132456", "--seconds", "5", "--out", "a.txt", "--no-delays"}, o, error))
      << error;
  EXPECT_EQ(o.window, 132456);
  EXPECT_FALSE(o.byKeyword);
  EXPECT_EQ(o.seconds, 5);
  EXPECT_EQ(o.outPath, "a.txt");
  EXPECT_FALSE(o.delays);
  ASSERT_TRUE(ParseRecordArguments({"--keyword", "记事本"}, o, error)) << error;
  EXPECT_TRUE(o.byKeyword);
  EXPECT_EQ(o.keyword, "记事本");
  EXPECT_EQ(o.seconds, 0);
  EXPECT_TRUE(o.outPath.empty());
  EXPECT_TRUE(o.delays);
}

TEST(RecordArguments, Refused) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--seconds", "3"},
      {"--hwnd", "1", "--keyword", "a"},
      {"--hwnd", "1", "--hwnd", "2"},
      {"--hwnd", "0"},
      {"--hwnd", "-5"},
      {"--hwnd", "12ab"},
      {"--hwnd"},
      {"--keyword", ""},
      {"--hwnd", "1", "--seconds", "0"},
      {"--hwnd", "1", "--seconds", "1.5"},
      {"--hwnd", "1", "--seconds", "9999999999"},
      {"--hwnd", "1", "--out", ""},
      {"--hwnd", "1", "--out", "a", "--out", "b"},
      {"--hwnd", "1", "--loops", "2"},
  };
  for (const auto& args : cases) {
    RecordArguments o;
    std::string error;
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_FALSE(ParseRecordArguments(args, o, error)) << joined;
    EXPECT_FALSE(error.empty()) << joined;
  }
}

}  // namespace
}  // namespace vorrel

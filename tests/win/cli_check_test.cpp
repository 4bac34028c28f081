// vorrel-cli check, run as a user runs it: a separate process, output read
// from its standard output.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "cli_process.h"

namespace vorrel::testing {
namespace {

TEST(CliCheck, DescribesTheSampleScript) {
  const CliResult r = RunCli(L"check tests\\data\\sample_script.txt");
  EXPECT_EQ(r.exitCode, 1u) << r.err;  // the sample holds lines that do nothing
  EXPECT_EQ(r.out.rfind("1\t鼠标左键单击\tx=120 y=245\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\t键盘输入文本\ttext=你好，Vorrel\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tno action\tunknown kind word \"点击\"\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\tno action\ttoo few fields"), std::string::npos) << r.out;
}

TEST(CliCheck, UnreadableFileAndBadUsageExitTwo) {
  CliResult r = RunCli(L"check tests\\data\\no-such-script.txt");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("cannot read script"), std::string::npos) << r.err;
  r = RunCli(L"check");
  EXPECT_EQ(r.exitCode, 2u);
  r = RunCli(L"frobnicate");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_NE(r.err.find("unknown command"), std::string::npos);
}

}  // namespace
}  // namespace vorrel::testing

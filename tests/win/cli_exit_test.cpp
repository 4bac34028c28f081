// Every way vorrel-cli ends, as a user meets it: a separate process, its
// output and exit code. Ctrl+C is tested from the Linux side
// (cli_interrupt_test.sh): Wine delivers it only as a signal.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::wstring WriteFile(const std::string& bytes, const wchar_t* stem = L"script") {
  const std::wstring path = TempFilePath(stem);
  std::string error;
  EXPECT_TRUE(WriteWholeFile(Narrow(path), bytes, error)) << error;
  return path;
}
std::wstring WriteScript(const std::string& utf8) { return WriteFile(Utf8ToCp936(utf8)); }
std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }
std::string Handle(HWND h) { return std::to_string(reinterpret_cast<intptr_t>(h)); }
std::wstring WideHandle(HWND h) { return Widen(Handle(h)); }
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(CliExit, HelpWordsPrintTheUsageAndExitZero) {
  for (const wchar_t* word : {L"help", L"-h", L"--help", L"/?"}) {
    const CliResult r = RunCli(word);
    EXPECT_EQ(r.exitCode, 0u) << Narrow(word);
    EXPECT_NE(r.out.find("vorrel-cli check 脚本文件"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--deviation RRGGBB"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
  const CliResult r = RunCli(L"run --help");
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_NE(r.out.find("--loops 次数"), std::string::npos);
  EXPECT_EQ(r.out.find("findimage"), std::string::npos);
}

TEST(CliExit, UsageErrorsNameTheProblemThenTheCommandsUsage) {
  const std::wstring good = WriteScript("鼠标中键上滚\r\n");
  const std::pair<std::wstring, std::string> cases[] = {
      {L"", "vorrel-cli: 没有给出命令\n"},
      {L"frobnicate", "vorrel-cli: 没有这个命令“frobnicate”\n"},
      {L"check", "vorrel-cli: check 要给出一个脚本文件\n"},
      {L"run", "vorrel-cli: run 要给出脚本文件\n"},
      {L"run " + Quoted(good) + L" --loops 0 --hwnd 1", "vorrel-cli: --loops 0 一遍也不会执行"},
      {L"run " + Quoted(good) + L" --keyword \"\"", "vorrel-cli: --keyword \"\" 会选中所有有标题的窗口"},
      {L"find", "vorrel-cli: find 要给出一个关键字\n"},
      {L"findimage --hwnd 1 --bmp a.bmp --deviation 12", "vorrel-cli: --deviation 要写六位十六进制数RRGGBB"},
  };
  for (const auto& [args, first] : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2u) << Narrow(args);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind(first, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("用法：\n"), std::string::npos) << r.err;
  }
}

TEST(CliExit, RunRefusesWhatItCannotRunInOneLine) {
  const std::wstring blank = WriteScript("\r\n  \r\n\r\n");
  const std::wstring unknownWords = WriteScript("点击,1,2\r\n等待,3\r\n");
  const std::wstring good = WriteScript("鼠标中键上滚\r\n");
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  std::wstring dir = folder;
  if (dir.ends_with(L"\\")) dir.pop_back();
  const std::pair<std::wstring, std::string> cases[] = {
      {L"run no-such-script.txt --hwnd 1", "vorrel-cli: 无法读取脚本文件：no-such-script.txt（"},
      {L"run " + Quoted(dir) + L" --hwnd 1",
       "vorrel-cli: 无法读取脚本文件：" + Narrow(dir) + "（这是文件夹，不是文件）\n"},
      {L"run " + Quoted(blank) + L" --hwnd 1", "vorrel-cli: 脚本里没有动作"},
      {L"run " + Quoted(unknownWords) + L" --hwnd 1", "vorrel-cli: 脚本里没有动作"},
      {L"run " + Quoted(good), "vorrel-cli: 要在哪些窗口上运行？请给出 --keyword 或 --hwnd\n"},
      {L"run " + Quoted(good) + L" --keyword \"no window is called this 7f3e\"",
       "vorrel-cli: 没有标题含有“no window is called this 7f3e”的窗口\n"},
      {L"run " + Quoted(good) + L" --hwnd 123456789",
       "vorrel-cli: 窗口【123456789】不存在：它已经关闭，或者句柄不对\n"},
  };
  for (const auto& [args, error] : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2u) << Narrow(args);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind(error, 0), 0u) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

TEST(CliExit, FindWithoutMatchExitsOne) {
  const CliResult r = RunCli(L"find \"no window is called this 5c1d\"");
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err, "vorrel-cli: 没有标题含有“no window is called this 5c1d”的窗口\n");
}

TEST(CliExit, CheckIsAGate) {
  const std::wstring clean = WriteScript("鼠标左键单击,1,2\r\n延时,1,秒钟\r\n");
  const std::wstring warned = WriteScript("鼠标左键单击,abc,def\r\n");
  const std::wstring lf = WriteFile("鼠标中键上滚\n鼠标中键下滚\n");  // UTF-8, LF only
  const std::wstring flow = WriteScript("鼠标中键上滚\r\n跳转,无\r\n");  // a jump to no label
  struct Case {
    std::wstring args;
    DWORD code;
    std::string inOut;
  } cases[] = {
      {L"check " + Quoted(clean), 0, "共 2 个动作，0 行不会执行，0 个警告\n"},
      {L"check " + Quoted(warned), 1, "\t警告：x坐标“abc”不是数字（按0执行）"},
      {L"check " + Quoted(lf), 0, "按UTF-8编码读取，文件里没有CR LF，按LF分行\n"},
      {L"check " + Quoted(flow), 1, "\t错误：要去的标签“无”不存在"},
      {L"check no-such-script.txt", 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.code) << Narrow(c.args) << r.err;
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
  }
}

TEST(CliExit, FindImageSaysWhyATemplateCanNeverBeFound) {
  ProbeProcess probe(L"Cli findimage probe");
  ASSERT_TRUE(probe.Ready());
  const std::wstring garbage = WriteFile(std::string(200, 'x'), L"template");
  const CliResult r = RunCli(L"findimage --hwnd " + WideHandle(probe.Hwnd("top")) + L" --bmp " + Quoted(garbage));
  EXPECT_EQ(r.exitCode, 1u) << r.err;
  EXPECT_EQ(r.out, "not found\n");
  EXPECT_EQ(r.err, "vorrel-cli: 图片文件 " + Narrow(garbage) +
                       " 不是系统能读的图片格式，或者比窗口的客户区还大：这张图片永远找不到\n");
}

// findcolor, the waiting finds and the trace switch end as the older
// commands do: a usage error names the problem, then the usage of its
// command; a window that cannot be bound is 2 with no usage; a miss is 1
// with "not found" for scripts and the reason, if there is one, on
// standard error.
TEST(CliExit, FindColourWaitsAndTheTraceSwitchEndAsTheOtherCommandsDo) {
  struct Case {
    std::wstring args;
    std::string err;    // the whole first line of standard error
    std::string usage;  // what the usage after it starts with, "" for none
  } cases[] = {
      {L"findcolor", "vorrel-cli: findcolor 要给出 --hwnd 和 --colour\n", "用法：\n  vorrel-cli findcolor --hwnd 句柄"},
      {L"findcolor --hwnd 1 --colour 000000 --wait -1", "vorrel-cli: --wait 要写0或更大的整数（毫秒），不是“-1”\n",
       "用法：\n  vorrel-cli findcolor"},
      {L"findcolor --hwnd 1 --colour 000000 --color 1", "vorrel-cli: 未知的选项 --color\n",
       "用法：\n  vorrel-cli findcolor"},
      {L"findimage --hwnd 1 --bmp a.bmp --wait 1.5", "vorrel-cli: --wait 要写0或更大的整数（毫秒），不是“1.5”\n",
       "用法：\n  vorrel-cli findimage"},
      {L"--trace", "vorrel-cli: --trace 后面要写跟踪文件的名字\n", "用法：\n  vorrel-cli check 脚本文件"},
      {L"findcolor --hwnd 123456789 --colour 000000",
       "vorrel-cli: 绑定窗口失败：找不到这个窗口，或它不属于任何线程。窗口句柄：123456789\n", ""},
  };
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2u) << Narrow(c.args);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err) << Narrow(c.args);
    EXPECT_EQ(r.err.substr(c.err.size(), c.usage.size()), c.usage) << r.err;
    if (c.usage.empty()) EXPECT_EQ(r.err, c.err);
  }

  ProbeProcess probe(L"Cli find colour probe");
  ASSERT_TRUE(probe.Ready());
  const std::wstring window = WideHandle(probe.Hwnd("top"));
  CliResult r = RunCli(L"findcolor --hwnd " + window + L" --colour 000000 --rect 5000,5000,5010,5010 --wait 200");
  EXPECT_EQ(r.exitCode, 1u) << r.err;
  EXPECT_EQ(r.out, "not found\n");
  EXPECT_EQ(r.err,
            "vorrel-cli: 找色失败：无法截取窗口画面（找色范围不在窗口客户区内），窗口句柄 " + Narrow(window) + "\n");
}

}  // namespace
}  // namespace vorrel::testing

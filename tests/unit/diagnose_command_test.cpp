#include "cli/diagnose_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "automation/image/bitmap_file.h"
#include "base/text_codec.h"
#include "cli/usage.h"
#include "fake_diagnosis.h"

namespace vorrel::testing {
namespace {

TEST(DiagnoseArguments, ReadsWindowsScriptAndValues) {
  DiagnoseOptions o;
  std::string error;
  ASSERT_TRUE(ParseDiagnoseArguments({"--hwnd", "123", "--keyword", "记事本", "--script", "s.txt", "--hwnd", "9",
                                      "--values", "v.txt", "--keyword", "", "--all-windows"},
                                     o, error))
      << error;
  EXPECT_EQ(o.windows, (std::vector<int64_t>{123, 9}));
  EXPECT_EQ(o.keywords, (std::vector<std::string>{"记事本", ""}));
  EXPECT_EQ(o.scriptPath, "s.txt");
  EXPECT_EQ(o.valuesPath, "v.txt");
  EXPECT_TRUE(o.allWindows);
}

TEST(DiagnoseArguments, RefusesBadUsageWithItsReason) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "要检查哪个窗口？请给出 --hwnd 或 --keyword"},
      {{"--script", "s.txt"}, "要检查哪个窗口？请给出 --hwnd 或 --keyword"},
      {{"--hwnd"}, "--hwnd 后面缺少值"},
      {{"--hwnd", "0x12"}, "--hwnd 要写十进制的窗口句柄，不是“0x12”"},
      {{"--hwnd", "0"}, "--hwnd 要写十进制的窗口句柄，不是“0”"},
      {{"--hwnd", "1", "--script", "a", "--script", "b"}, "--script 只能给一次"},
      {{"--hwnd", "1", "--values", ""}, "--values 后面缺少文件名"},
      {{"--hwnd", "1", "s.txt"}, "多余的参数“s.txt”（脚本文件用 --script 给出）"},
      {{"--hwnd", "1", "--loops", "2"}, "未知的选项 --loops"},
      {{"--keyword", ""}, "--keyword \"\" 会选中所有有标题的窗口；确实要这样，请加上 --all-windows"},
  };
  for (const auto& [args, reason] : cases) {
    DiagnoseOptions o;
    std::string error;
    EXPECT_FALSE(ParseDiagnoseArguments(args, o, error)) << ::testing::PrintToString(args);
    EXPECT_EQ(error, reason) << ::testing::PrintToString(args);
  }
}

TEST(DiagnoseUsage, TheHelpListsTheCommand) {
  EXPECT_NE(HelpText().find(
                "vorrel-cli diagnose (--hwnd 句柄 | --keyword 关键字)... [--all-windows] [--script 脚本文件]\n"
                "                      [--values 参数文件]"),
            std::string::npos);
  const std::string usage = CommandUsage("diagnose");
  for (const char* word :
       {"--script 脚本文件", "--values 参数文件", "--hwnd 句柄", "退出码为 0", "有时为 1", "无法检查时为 2"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(usage.find("--loops"), std::string::npos);
}

// The rig's windows as the keyword search lists them.
class RigTree : public WindowTree {
 public:
  explicit RigTree(DiagnosisRig& rig) : rig_(rig) {}
  std::vector<int64_t> tops;
  int64_t Desktop() const override { return 1; }
  int64_t FirstChild(int64_t w) const override { return w == 1 && !tops.empty() ? tops.front() : 0; }
  int64_t NextSibling(int64_t w) const override {
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
      if (tops[i] == w) return tops[i + 1];
    }
    return 0;
  }
  bool IsVisible(int64_t) const override { return true; }
  std::string Title(int64_t w) const override { return rig_.facts.Text(static_cast<WindowHandle>(w)); }
  std::string ClassName(int64_t) const override { return "Frame"; }
  uint32_t ProcessId(int64_t) const override { return 9; }
  std::string ProcessImagePath(uint32_t) const override { return ""; }

 private:
  DiagnosisRig& rig_;
};

struct DiagnoseCommand : ::testing::Test {
  DiagnoseCommand() { tree.tops = {static_cast<int64_t>(rig.top)}; }

  int Run(const std::vector<std::string>& args) {
    DiagnoseOptions options;
    std::string error;
    EXPECT_TRUE(ParseDiagnoseArguments(args, options, error)) << error;
    DiagnoseSystem system{tree, rig.ports, 1280, 1024};
    return RunDiagnose(options, system, out, err);
  }
  std::string Top() const { return std::to_string(rig.top); }

  DiagnosisRig rig;
  RigTree tree{rig};
  std::ostringstream out, err;
};

TEST_F(DiagnoseCommand, AWindowThatWillWorkExitsZero) {
  EXPECT_EQ(Run({"--keyword", "演示"}), 0);
  EXPECT_EQ(out.str(), "窗口【" + Top() + "】 演示程序 - 文档\n  没有发现问题\n\n共检查了 1 个窗口，没有妨碍运行的问题\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(DiagnoseCommand, OneBlockPerWindowOneLinePerFinding) {
  const TempFile script("script.txt", {});
  {
    std::ofstream(script.path(), std::ios::binary) << "鼠标左键单击,20,20\r\n\r\n鼠标左键单击,450,10\r\n点击,1,2\r\n";
  }
  rig.facts.dpi[rig.top] = 120;
  EXPECT_EQ(Run({"--hwnd", Top(), "--script", script.path(), "--hwnd", "77"}), 1);
  EXPECT_EQ(out.str(), "窗口【" + Top() + "】 演示程序 - 文档\n"
                       "  【提示】缩放不同：窗口按 120 DPI（125%）显示，系统是 96 DPI（100%）：脚本里的坐标和找图的图片若是按系统的缩放做的，会对不上\n"
                       "  【提示】第1行 点击处：点 (20, 20) 的鼠标消息会送到 Button“确定”\n"
                       "  【妨碍】第3行 窗口外：点 (450, 10) 不在窗口的客户区（400×300）里：落不到窗口里\n"
                       "\n"
                       "窗口【77】\n"
                       "  【妨碍】不存在：没有这个窗口：它已经关闭，或者句柄不对\n"
                       "\n"
                       "共检查了 2 个窗口，其中 2 个有妨碍运行的问题\n");
}

TEST_F(DiagnoseCommand, NotesAloneExitZero) {
  const TempFile script("notes.txt", {});
  { std::ofstream(script.path(), std::ios::binary) << "鼠标左键单击,20,175\r\n键盘单个按键,A键,1\r\n"; }
  EXPECT_EQ(Run({"--hwnd", Top(), "--script", script.path()}), 0);
  EXPECT_NE(out.str().find("  【提示】第2行 按键去向：按键会送到 Edit（可以输入文字）\n"), std::string::npos) << out.str();
}

TEST_F(DiagnoseCommand, AKeywordThatFindsNoWindowStandsInTheWay) {
  EXPECT_EQ(Run({"--keyword", "演示", "--keyword", "画图"}), 1);
  EXPECT_NE(out.str().find("\n关键字“画图”\n  【妨碍】不存在：没有标题含有“画图”的窗口\n\n共检查了 1 个窗口，没有妨碍运行的问题\n"),
            std::string::npos)
      << out.str();
}

TEST_F(DiagnoseCommand, FilesThatCannotBeReadMeanItCouldNotLook) {
  const std::string missing = (std::filesystem::temp_directory_path() / "vorrel_diag_no_such_file.txt").string();
  EXPECT_EQ(Run({"--hwnd", Top(), "--script", missing}), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str().rfind("vorrel-cli: 无法读取脚本文件：" + missing + "（", 0), 0u) << err.str();
  err.str("");
  EXPECT_EQ(Run({"--hwnd", Top(), "--values", missing}), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str().rfind("vorrel-cli: 无法读取参数文件：" + missing + "（", 0), 0u) << err.str();
}

// As run reads it: a values file saved by Notepad as "Unicode" (UTF-16
// with its byte-order mark) gives each window its own values too.
TEST_F(DiagnoseCommand, TheValuesFileIsReadAsRunReadsIt) {
  const TempFile mark("mark.bmp", WriteBitmap24(MarkPicture()));
  const TempFile script("values-script.txt", {});
  { std::ofstream(script.path(), std::ios::binary) << "找图,{参数1},不点击,0\r\n"; }
  std::vector<std::uint8_t> utf16 = {0xFF, 0xFE};
  for (char16_t c : Utf8ToUtf16(mark.path() + "\r\n")) {
    utf16.push_back(static_cast<std::uint8_t>(c & 0xFF));
    utf16.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  const TempFile values("values-utf16.txt", utf16);
  EXPECT_EQ(Run({"--hwnd", Top(), "--script", script.path(), "--values", values.path()}), 0) << out.str() << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_NE(out.str().find("  【提示】第1行 找得到：现在找得到 {参数1}，在 (15, 12)\n"), std::string::npos)
      << out.str();
}

TEST_F(DiagnoseCommand, EachWindowSearchesWithItsOwnValuesWhichAreNeverPrinted) {
  const TempFile mark("mark.bmp", WriteBitmap24(MarkPicture()));
  const TempFile script("values-script.txt", {});
  { std::ofstream(script.path(), std::ios::binary) << "找图,{参数1},不点击,0\r\n"; }
  const TempFile values("values.txt", {});
  { std::ofstream(values.path(), std::ios::binary) << mark.path() << "\r\n"; }
  const WindowHandle second = rig.fake.AddWindow(0, {600, 200, 1000, 500});
  rig.facts.clients[second] = {400, 300, false};
  rig.facts.texts[second] = "演示程序 2";
  rig.graphics.pictures[second] = rig.graphics.pictures[rig.top];
  rig.facts.integrity[rig.fake.window(second).processId] = kIntegrityMedium;
  tree.tops.push_back(static_cast<int64_t>(second));
  EXPECT_EQ(Run({"--keyword", "演示", "--script", script.path(), "--values", values.path()}), 1);
  EXPECT_EQ(err.str(), "vorrel-cli: 参数文件比窗口列表少 1 行，最后 1 个窗口没有参数。\n");
  EXPECT_NE(out.str().find("  【提示】第1行 找得到：现在找得到 {参数1}，在 (15, 12)\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("  【妨碍】第1行 缺少参数：这个窗口没有 {参数1} 的值：这一行会用空文字代替\n"), std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find(mark.path()), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vorrel::testing

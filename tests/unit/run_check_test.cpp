#include "engine/run_check.h"

#include <gtest/gtest.h>

#include <map>

#include "script/script_cleanup.h"

namespace vorrel {
namespace {

std::vector<std::string> Texts(const std::vector<RunFinding>& findings) {
  std::vector<std::string> texts;
  for (const RunFinding& f : findings) texts.push_back(f.text);
  return texts;
}

// Files that can be read: all but those named here, which give their reason.
struct Disk {
  std::map<std::string, std::string> unreadable;
  std::map<std::string, int> reads;
  TemplateReadCheck Check() {
    return [this](const std::string& path) {
      ++reads[path];
      auto it = unreadable.find(path);
      return it == unreadable.end() ? std::string() : it->second;
    };
  }
};

TEST(RunCheck, LinesThatDoNothingAndWarningsAreFoundInLineOrderWithTheWordMeant) {
  Disk disk;
  const std::string script =
      "鼠标左建单击,10,20\r\n"
      "键盘单个按键,Enter键,1\r\n"
      "延时,2,秒\r\n"
      "延时,2,天\r\n"
      "\r\n"
      "鼠标左键单击,12px,5\r\n"
      "键盘组合按键,Ctlr键A键\r\n"
      "鼠标中键上滚\r\n";
  EXPECT_EQ(Texts(CheckBeforeRun(script, {}, disk.Check())),
            (std::vector<std::string>{
                "第1行：没有这种动作“鼠标左建单击”（是不是“鼠标左键单击”？），这一行不会执行",
                "第2行：键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）",
                "第4行：没有这种时间单位“天”（可以写毫秒、秒钟、分钟或小时），这一行不会执行",
                "第6行：x坐标“12px”不是数字（按12执行）",
                "第7行：“Ctlr”不是Alt、Ctrl或Shift，不会按住它（是不是“Ctrl”？）",
            }));
  EXPECT_TRUE(CheckBeforeRun("鼠标中键上滚\r\n延时,1,分\r\n延时,1,时\r\n", {}, disk.Check()).empty());
}

// A script tidied from a file names its lines as the file numbers them,
// its errors included.
TEST(RunCheck, NamesLinesAsTheFileNumbersThem) {
  Disk disk;
  const TidiedScript tidied = TidyScript("鼠标中键上滚\r\n\r\n\r\n鼠标左建单击,10,20\r\n\r\n跳转,无,1");
  const std::vector<RunFinding> findings = CheckBeforeRun(tidied.text, {}, disk.Check(), tidied.lineNumbers);
  EXPECT_EQ(Texts(findings), (std::vector<std::string>{
                                 "第4行：没有这种动作“鼠标左建单击”（是不是“鼠标左键单击”？），这一行不会执行",
                                 "第6行：要去的标签“无”不存在",
                             }));
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[1].line, 6);
}

TEST(RunCheck, TemplatesAreReadWithEachWindowsValuesAndNamedWithoutThem) {
  Disk disk;
  disk.unreadable["D:\\gone.bmp"] = "系统找不到指定的文件。";
  disk.unreadable["D:\\img\\secretA.bmp"] = "系统找不到指定的文件。";
  disk.unreadable["D:\\img\\secretC.bmp"] = "系统找不到指定的文件。";
  disk.unreadable["D:\\img\\locked.bmp"] = "拒绝访问。";
  const std::vector<CheckedTarget> targets = {
      {101, {"secretA"}}, {102, {"secretB"}}, {103, {"secretC"}}, {104, {"locked"}}};
  const std::string script =
      "找图,D:\\ok.bmp|D:\\gone.bmp,左键单击,0,\r\n"
      "找图,D:\\img\\{参数}.bmp,左键单击,0,\r\n"
      "找图,D:\\gone.bmp,左键单击,0,\r\n";
  const std::vector<RunFinding> findings = CheckBeforeRun(script, targets, disk.Check());
  EXPECT_EQ(Texts(findings),
            (std::vector<std::string>{
                "第1行：无法读取图片文件“D:\\gone.bmp”（系统找不到指定的文件。）",
                "第2行：按窗口【101】、窗口【103】的参数，无法读取图片文件“D:\\img\\{参数}.bmp”（系统找不到指定的文件。）",
                "第2行：按窗口【104】的参数，无法读取图片文件“D:\\img\\{参数}.bmp”（拒绝访问。）",
                "第3行：无法读取图片文件“D:\\gone.bmp”（系统找不到指定的文件。）",
            }));
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[1].line, 2);
  for (const RunFinding& f : findings) EXPECT_EQ(f.text.find("secret"), std::string::npos) << f.text;
  // A file several lines or windows name is read once.
  for (const auto& [path, reads] : disk.reads) EXPECT_EQ(reads, 1) << path;
  EXPECT_EQ(disk.reads.size(), 6u);
}

TEST(RunCheck, ManyWindowsAreCountedAndAValueWithABarNamesTheWholeField) {
  Disk disk;
  std::vector<CheckedTarget> targets;
  for (int i = 1; i <= 5; ++i) {
    disk.unreadable["x" + std::to_string(i) + ".bmp"] = "缺";
    targets.push_back({i, {"x" + std::to_string(i)}});
  }
  disk.unreadable["a"] = "缺";
  disk.unreadable["b.bmp"] = "缺";
  targets.push_back({6, {"a|b"}});
  EXPECT_EQ(Texts(CheckBeforeRun("找图,{参数}.bmp,左键单击,0,\r\n", targets, disk.Check())),
            (std::vector<std::string>{
                "第1行：按窗口【1】、窗口【2】、窗口【3】等6个窗口的参数，无法读取图片文件“{参数}.bmp”（缺）",
            }));
}

TEST(RunCheck, TheQuestionListsTwentyFindingsAndCountsTheRest) {
  std::vector<RunFinding> findings;
  for (int i = 1; i <= 23; ++i) findings.push_back({i, "第" + std::to_string(i) + "行：问题"});
  const std::string text = StartQuestionText(findings);
  EXPECT_EQ(text.rfind("开始之前检查脚本，发现23个问题：\r\n第1行：问题\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("第20行：问题\r\n……另有3个问题没有列出\r\n\r\n仍然开始运行吗？"), std::string::npos) << text;
  EXPECT_EQ(text.find("第21行"), std::string::npos);
  EXPECT_EQ(StartQuestionText({{1, "第1行：问题"}}), "开始之前检查脚本，发现1个问题：\r\n第1行：问题\r\n\r\n仍然开始运行吗？");
}

// The script's errors come in line order with the other findings, and
// only they stop the start.
TEST(RunCheck, ScriptErrorsAreFoundWithTheirLinesAndStopTheStart) {
  Disk disk;
  const std::string script =
      "跳转,无\r\n"
      "标签,甲\r\n"
      "找图,ok.bmp,左键单机,0,100,甲,乙\r\n"
      "标签,甲\r\n";
  const std::vector<RunFinding> findings = CheckBeforeRun(script, {}, disk.Check());
  EXPECT_EQ(Texts(findings), (std::vector<std::string>{
                                 "第1行：要去的标签“无”不存在",
                                 "第3行：要去的标签“乙”不存在",
                                 "第3行：“左键单机”不是点击方式，找到后不会点击（是不是“左键单击”？）",
                                 "第4行：标签“甲”和第2行的标签同名",
                             }));
  std::vector<bool> stops;
  for (const RunFinding& f : findings) stops.push_back(f.stopsTheStart);
  EXPECT_EQ(stops, (std::vector<bool>{true, true, false, true}));
  EXPECT_TRUE(AnyStopsTheStart(findings));
  EXPECT_FALSE(AnyStopsTheStart(CheckBeforeRun("找图,ok.bmp,左键单机,0,", {}, disk.Check())));
}

}  // namespace
}  // namespace vorrel

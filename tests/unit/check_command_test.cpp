#include "cli/check_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorrel {
namespace {

// Only "ok.bmp" and "b.bmp" exist.
bool SomeFiles(const std::string& path) { return path == "ok.bmp" || path == "b.bmp"; }

std::string Describe(const std::string& line, CheckTally& tally) { return DescribeScriptLine(1, line, tally, SomeFiles); }

TEST(CheckCommand, DescribesEachLine) {
  struct Case {
    std::string line;
    std::string report;
  } cases[] = {
      {"鼠标左键单击,120,245", "1\t鼠标左键单击\tx=120 y=245"},
      {"鼠标中键下滚,一次", "1\t鼠标中键下滚"},
      {"键盘单个按键,F5键,3", "1\t键盘单个按键\t按键=F5键 键码=116（0x74） 按键次数=3"},
      {"键盘单个按键,A键,", "1\t键盘单个按键\t按键=A键 键码=65（0x41） 按键次数=0（按一次）"},
      {"键盘组合按键,Ctrl键Shift键S键",
       "1\t键盘组合按键\t修饰键=6（Ctrl+Shift） 按键=S键 键码=83（0x53）"},
      {"延时,2,秒钟", "1\t延时\t延时=2 单位=秒钟（每单位1000毫秒）"},
      {"找图,ok.bmp,左键单击,0,", "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0"},
      {"找图,ok.bmp|b.bmp,暂停任务,3,", "1\t找图\t图片=ok.bmp|b.bmp 找到图执行=暂停任务 找图方向=3"},
      {"键盘输入字符,{参数2}:{参数}{{参数3}", "1\t键盘输入字符\t文字={参数2}:{参数}{{参数3} 用到{参数1}{参数2}（每个窗口各自的参数）"},
      {"找图,img\\{参数}.bmp,左键单击,0,",
       "1\t找图\t图片=img\\{参数}.bmp 找到图执行=左键单击 找图方向=0 用到{参数1}（每个窗口各自的参数）"},
      {"点击,1,2", "1\t不会执行\t没有这种动作“点击”"},
      {"", "1\t空行\t运行前会删除这一行"},
      {" \t", "1\t空行\t运行前会删除这一行"},
      {"鼠标左键单击,100", "1\t不会执行\t“鼠标左键单击”要写3项，这一行只有2项"},
      {"延时,5,天", "1\t不会执行\t没有这种时间单位“天”（可以写毫秒、秒钟、分钟或小时）"},
  };
  for (const auto& c : cases) {
    CheckTally tally;
    EXPECT_EQ(Describe(c.line, tally), c.report);
    EXPECT_EQ(tally.warnings, 0) << c.line;
  }
}

TEST(CheckCommand, WarnsWhereALineWillNotDoWhatItSays) {
  struct Case {
    std::string line;
    std::string report;
    int warnings;
  } cases[] = {
      {"鼠标左键单击,abc,def",
       "1\t鼠标左键单击\tx=0 y=0\t警告：x坐标“abc”不是数字（按0执行）；y坐标“def”不是数字（按0执行）", 2},
      {"鼠标指针移动,12px, 30", "1\t鼠标指针移动\tx=12 y=30\t警告：x坐标“12px”不是数字（按12执行）", 1},
      {"鼠标左键单击,,5", "1\t鼠标左键单击\tx=0 y=5\t警告：x坐标“”不是数字（按0执行）", 1},
      {"键盘单个按键,F5键,two", "1\t键盘单个按键\t按键=F5键 键码=116（0x74） 按键次数=0（按一次）\t"
                                "警告：按键次数“two”不是数字（按0执行）", 1},
      {"键盘按键按住,Foo键", "1\t键盘按键按住\t按键=Foo键 键码=0（不在键表里，不会按任何键）\t"
                             "警告：键名“Foo键”不在键表里，不会按任何键", 1},
      {"键盘组合按键,Ctlr键A键", "1\t键盘组合按键\t修饰键=0 按键=A键 键码=65（0x41）\t"
                                 "警告：“Ctlr”不是Alt、Ctrl或Shift，不会按住它（是不是“Ctrl”？）", 1},
      {"延时,-3,秒钟", "1\t延时\t延时=-3 单位=秒钟（每单位1000毫秒）\t警告：延时-3小于0", 1},
      {"延时,soon,秒钟", "1\t延时\t延时=0 单位=秒钟（每单位1000毫秒）\t警告：延时“soon”不是数字（按0执行）", 1},
      {"找图,gone.bmp|ok.bmp,左键单击,0,",
       "1\t找图\t图片=gone.bmp|ok.bmp 找到图执行=左键单击 找图方向=0\t警告：图片文件“gone.bmp”不存在", 1},
      {"找图,ok.bmp,左键单击,7,", "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=7\t警告：方向7不是0、1、2或3", 1},
      {"找图,ok.bmp,左键单击,up,",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0\t警告：方向“up”不是数字（按0执行）", 1},
      {"找图,,左键单击,0,", "1\t找图\t图片= 找到图执行=左键单击 找图方向=0\t警告：没有写图片文件", 1},
      // A line glued onto the last one when that lacked its line break.
      {"找图,ok.bmp,左键单击,0,延时,500,毫秒", "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0\t"
                                            "警告：第4项之后的内容不会执行：“延时,500,毫秒”", 1},
      {"鼠标中键下滚,一次,x", "1\t鼠标中键下滚\t\t警告：第2项之后的内容不会执行：“x”", 1},
      {"鼠标左键单击,1,2,", "1\t鼠标左键单击\tx=1 y=2", 0},  // a trailing comma adds no field
      {"鼠标左键单击,1,2,3", "1\t鼠标左键单击\tx=1 y=2\t警告：第3项之后的内容不会执行：“3”", 1},
      {"键盘输入文本,a,b", "1\t键盘输入文本\t文字=a\t警告：文字到第一个逗号为止：“b”不会输入", 1},
      {"键盘组合按键,Ctrl键A键,Shift键", "1\t键盘组合按键\t修饰键=2（Ctrl） 按键=A键 键码=65（0x41）\t"
                                     "警告：第2项之后的内容不会执行：“Shift键”", 1},
  };
  for (const auto& c : cases) {
    CheckTally tally;
    EXPECT_EQ(Describe(c.line, tally), c.report);
    EXPECT_EQ(tally.warnings, c.warnings) << c.line;
    EXPECT_EQ(tally.actions, 1) << c.line;
  }
}

TEST(CheckCommand, NumbersLinesSaysHowTheFileWasReadAndCounts) {
  struct Case {
    std::string bytes;
    std::string report;
    bool clean;
  } cases[] = {
      {"鼠标左键单击,1,2\r\n\r\n延时,1,秒钟\r\n",
       "1\t鼠标左键单击\tx=1 y=2\n2\t空行\t运行前会删除这一行\n3\t延时\t延时=1 单位=秒钟（每单位1000毫秒）\n"
       "按UTF-8编码读取\n共 2 个动作，0 行不会执行，0 个警告\n",
       true},
      {"鼠标中键上滚\n点击\n鼠标左键单击,x,1\n",
       "1\t鼠标中键上滚\n2\t不会执行\t没有这种动作“点击”\n"
       "3\t鼠标左键单击\tx=0 y=1\t警告：x坐标“x”不是数字（按0执行）\n"
       "按UTF-8编码读取，文件里没有CR LF，按LF分行\n"
       "共 2 个动作，1 行不会执行，1 个警告\n",
       false},
      {"", "脚本是空的：共 0 个动作，0 行不会执行，0 个警告\n", false},
      {"\r\n\r\n", "1\t空行\t运行前会删除这一行\n2\t空行\t运行前会删除这一行\n共 0 个动作，0 行不会执行，0 个警告\n",
       false},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    const CheckTally tally = DescribeScript(DecodeScriptFile(c.bytes), out, SomeFiles);
    EXPECT_EQ(out.str(), c.report);
    EXPECT_EQ(tally.Clean(), c.clean) << c.report;
  }
}

TEST(CheckCommand, ExitCodesMakeItAGate) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(VORREL_TEST_DATA "/sample_script.txt", out, err), 1);  // it holds a line that does nothing
  EXPECT_NE(out.str().find("1\t鼠标左键单击\tx=120 y=245"), std::string::npos) << out.str();
  EXPECT_TRUE(err.str().empty());

  const std::pair<std::string, std::string> unreadable[] = {
      {VORREL_TEST_DATA "/no_such_file.txt", "vorrel-cli: 无法读取脚本文件：" VORREL_TEST_DATA "/no_such_file.txt（"},
      {VORREL_TEST_DATA, "vorrel-cli: 无法读取脚本文件：" VORREL_TEST_DATA "（这是文件夹，不是文件）\n"},
  };
  for (const auto& [path, message] : unreadable) {
    std::ostringstream out2, err2;
    EXPECT_EQ(RunCheckCommand(path, out2, err2), 2);
    EXPECT_TRUE(out2.str().empty());
    EXPECT_EQ(err2.str().rfind(message, 0), 0u) << err2.str();
    EXPECT_EQ(err2.str().find('\n'), err2.str().size() - 1);  // one line
  }
}

}  // namespace
}  // namespace vorrel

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
      {"键盘组合按键,Ctrl键Shift键S键", "1\t键盘组合按键\t修饰键=6（Ctrl+Shift） 按键=S键 键码=83（0x53）"},
      {"延时,2,秒钟", "1\t延时\t延时=2 单位=秒钟（每单位1000毫秒）"},
      {"找图,ok.bmp,左键单击,0,", "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0"},
      {"找图,ok.bmp|b.bmp,暂停任务,3,", "1\t找图\t图片=ok.bmp|b.bmp 找到图执行=暂停任务 找图方向=3"},
      {"键盘输入字符,{参数2}:{参数}{{参数3}",
       "1\t键盘输入字符\t文字={参数2}:{参数}{{参数3} 用到{参数1}{参数2}（每个窗口各自的参数）"},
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
      {"键盘单个按键,F5键,two",
       "1\t键盘单个按键\t按键=F5键 键码=116（0x74） 按键次数=0（按一次）\t"
       "警告：按键次数“two”不是数字（按0执行）",
       1},
      {"键盘按键按住,Foo键",
       "1\t键盘按键按住\t按键=Foo键 键码=0（不在键表里，不会按任何键）\t"
       "警告：键名“Foo键”不在键表里，不会按任何键",
       1},
      {"键盘组合按键,Ctlr键A键",
       "1\t键盘组合按键\t修饰键=0 按键=A键 键码=65（0x41）\t"
       "警告：“Ctlr”不是Alt、Ctrl或Shift，不会按住它（是不是“Ctrl”？）",
       1},
      {"延时,-3,秒钟", "1\t延时\t延时=-3 单位=秒钟（每单位1000毫秒）\t警告：延时-3小于0", 1},
      {"延时,soon,秒钟", "1\t延时\t延时=0 单位=秒钟（每单位1000毫秒）\t警告：延时“soon”不是数字（按0执行）", 1},
      {"找图,gone.bmp|ok.bmp,左键单击,0,",
       "1\t找图\t图片=gone.bmp|ok.bmp 找到图执行=左键单击 找图方向=0\t警告：图片文件“gone.bmp”不存在", 1},
      {"找图,ok.bmp,左键单击,7,", "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=7\t警告：方向7不是0、1、2或3", 1},
      {"找图,ok.bmp,左键单击,up,",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0\t警告：方向“up”不是数字（按0执行）", 1},
      {"找图,,左键单击,0,", "1\t找图\t图片= 找到图执行=左键单击 找图方向=0\t警告：没有写图片文件", 1},
      // A line glued onto the last one when that lacked its line break: its
      // fields are read as the wait and the labels.
      {"找图,ok.bmp,左键单击,0,延时,500,毫秒",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0 找到后=标签“500”（不存在） 没找到=标签“毫秒”（不存在）\t"
       "错误：要去的标签“500”不存在；要去的标签“毫秒”不存在\t警告：等待时间“延时”不是数字（按0执行）",
       1},
      {"找图,ok.bmp,左键单击,0,,,,鼠标中键上滚",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0\t警告：第7项之后的内容不会执行：“鼠标中键上滚”", 1},
      {"鼠标中键下滚,一次,x", "1\t鼠标中键下滚\t\t警告：第2项之后的内容不会执行：“x”", 1},
      {"鼠标左键单击,1,2,", "1\t鼠标左键单击\tx=1 y=2", 0},  // a trailing comma adds no field
      {"鼠标左键单击,1,2,3", "1\t鼠标左键单击\tx=1 y=2\t警告：第3项之后的内容不会执行：“3”", 1},
      {"键盘输入文本,a,b", "1\t键盘输入文本\t文字=a\t警告：文字到第一个逗号为止：“b”不会输入", 1},
      {"键盘组合按键,Ctrl键A键,Shift键",
       "1\t键盘组合按键\t修饰键=2（Ctrl） 按键=A键 键码=65（0x41）\t"
       "警告：第2项之后的内容不会执行：“Shift键”",
       1},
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

// The lines that wait, find colours, mark places and jump: what each does,
// where it goes on, and what it is warned about.
TEST(CheckCommand, DescribesWaitsColoursLabelsAndJumps) {
  struct Case {
    std::string line;
    std::string report;
    int warnings;
  } cases[] = {
      {"找图,ok.bmp,不点击,0,3000", "1\t找图\t图片=ok.bmp 找到图执行=不点击 找图方向=0 等待=3000毫秒", 0},
      {"找图,ok.bmp,暂停任务,0,", "1\t找图\t图片=ok.bmp 找到图执行=暂停任务 找图方向=0", 0},
      {"找图,ok.bmp,点击,0,",
       "1\t找图\t图片=ok.bmp 找到图执行=点击 找图方向=0\t"
       "警告：“点击”不是点击方式，找到后不会点击（是不是“不点击”？）",
       1},
      {"找图,ok.bmp,,0,", "1\t找图\t图片=ok.bmp 找到图执行= 找图方向=0\t警告：“”不是点击方式，找到后不会点击", 1},
      {"找图,ok.bmp,左键单机,0,",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单机 找图方向=0\t"
       "警告：“左键单机”不是点击方式，找到后不会点击（是不是“左键单击”？）",
       1},
      {"找图,ok.bmp,左键单击,0,-20",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0\t警告：等待时间-20小于0，只找一次", 1},
      {"找图,ok.bmp,左键单击,0,2s",
       "1\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0 等待=2毫秒\t"
       "警告：等待时间“2s”不是数字（按2执行）",
       1},
      {"找色,0,0,9999,9999,C81E1E|1:0:FAFAFA,左键单击,2000",
       "1\t找色\t范围=0,0,9999,9999 颜色=C81E1E|1:0:FAFAFA 点击=左键单击 等待=2000毫秒", 0},
      {"找色,9,0,1,9999,C81E1E,不点击",
       "1\t找色\t范围=9,0,1,9999 颜色=C81E1E 点击=不点击\t"
       "警告：找色范围的右边在左边之左，或下边在上边之上：永远找不到",
       1},
      {"找色,a,0,9,9,C81E1E,不点击", "1\t找色\t范围=0,0,9,9 颜色=C81E1E 点击=不点击\t警告：左“a”不是数字（按0执行）",
       1},
      {"找色,0,0,9,9,C81E1G,不点击", "1\t不会执行\t颜色“C81E1G”写得不对：第1个点的颜色不是六位十六进制数", 0},
      {"标签,开始", "1\t标签\t标签=“开始”（只标出位置，不做任何动作）", 0},
      {"标签,,", "1\t不会执行\t“标签”没有写标签名", 0},
      {"延时,100~500,毫秒", "1\t延时\t延时=100~500（每次随机取其中一个整数） 单位=毫秒（每单位1毫秒）", 0},
      {"延时,5～1,秒钟",
       "1\t延时\t延时=5~1（每次随机取其中一个整数） 单位=秒钟（每单位1000毫秒）\t"
       "警告：随机延时5~1的最小值大于最大值（照样在两者之间随机）",
       1},
      {"延时,x~-2,毫秒",
       "1\t延时\t延时=0~-2（每次随机取其中一个整数） 单位=毫秒（每单位1毫秒）\t"
       "警告：延时“x”不是数字（按0执行）；随机延时0~-2的最小值大于最大值（照样在两者之间随机）；"
       "延时-2小于0",
       3},
  };
  for (const auto& c : cases) {
    CheckTally tally;
    EXPECT_EQ(Describe(c.line, tally), c.report);
    EXPECT_EQ(tally.warnings, c.warnings) << c.line;
    EXPECT_EQ(tally.errors, 0) << c.line;
  }
}

// Jumps and finds say which line they go on at; a jump to a label that does
// not exist and a label named twice are errors of the line that names them,
// which make the check fail.
TEST(CheckCommand, JumpsNameTheirLinesAndErrorsNameLineAndLabel) {
  const std::string script =
      "标签,开始\r\n"
      "找图,ok.bmp,左键单击,0,2000,完,开始\r\n"
      "跳转,开始,3\r\n"
      "跳转,开始,0\r\n"
      "跳转,无\r\n"
      "标签,开始\r\n"
      "跳转,完\r\n"
      "标签,完\r\n";
  std::ostringstream out;
  const CheckTally tally = DescribeScript(DecodeScriptFile(script), out, SomeFiles);
  EXPECT_EQ(
      out.str(),
      "1\t标签\t标签=“开始”（只标出位置，不做任何动作）\n"
      "2\t找图\t图片=ok.bmp 找到图执行=左键单击 找图方向=0 等待=2000毫秒 找到后=第8行（标签“完”） 没找到=第1行（标签“开始”）\n"
      "3\t跳转\t到第1行（标签“开始”），最多3次，然后往下执行\n"
      "4\t跳转\t到第1行（标签“开始”），0次：不跳，往下执行\n"
      "5\t跳转\t到标签“无”（不存在），每次都跳\t错误：要去的标签“无”不存在\n"
      "6\t标签\t标签=“开始”（只标出位置，不做任何动作）\t错误：标签“开始”和第1行的标签同名\n"
      "7\t跳转\t到第8行（标签“完”），每次都跳\n"
      "8\t标签\t标签=“完”（只标出位置，不做任何动作）\n"
      "按UTF-8编码读取\n"
      "共 8 个动作，0 行不会执行，0 个警告，2 个错误（脚本不能运行）\n");
  EXPECT_EQ(tally.errors, 2);
  EXPECT_FALSE(tally.Clean());
  // A line described alone finds labels in itself only.
  CheckTally alone;
  EXPECT_EQ(Describe("跳转,开始", alone), "1\t跳转\t到标签“开始”（不存在），每次都跳\t错误：要去的标签“开始”不存在");
  EXPECT_EQ(alone.errors, 1);
}

}  // namespace
}  // namespace vorrel

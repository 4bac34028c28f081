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
      {"键盘单个按键,F5键,3", "1\t键盘单个按键\tkey=F5键 code=116 (0x74) count=3"},
      {"键盘单个按键,A键,", "1\t键盘单个按键\tkey=A键 code=65 (0x41) count=0 (pressed once)"},
      {"键盘组合按键,Ctrl键Shift键S键",
       "1\t键盘组合按键\tmodifiers=6 (Ctrl+Shift) key=S键 code=83 (0x53)"},
      {"延时,2,秒钟", "1\t延时\tvalue=2 unit=秒钟 (1000 ms each)"},
      {"找图,ok.bmp,左键单击,0,", "1\t找图\tpath=ok.bmp click=左键单击 direction=0"},
      {"找图,ok.bmp|b.bmp,暂停任务,3,", "1\t找图\tpath=ok.bmp|b.bmp click=暂停任务 direction=3"},
      {"键盘输入字符,{参数2}:{参数}{{参数3}", "1\t键盘输入字符\ttext={参数2}:{参数}{{参数3} uses {参数1} {参数2} (each window's own values)"},
      {"找图,img\\{参数}.bmp,左键单击,0,",
       "1\t找图\tpath=img\\{参数}.bmp click=左键单击 direction=0 uses {参数1} (each window's own values)"},
      {"点击,1,2", "1\tno action\tunknown kind word \"点击\""},
      {"", "1\tblank\ta run removes it"},
      {" \t", "1\tblank\ta run removes it"},
      {"鼠标左键单击,100", "1\tno action\ttoo few fields: 鼠标左键单击 reads 3, the line has 2"},
      {"延时,5,天", "1\tno action\tunknown unit word \"天\" (毫秒, 秒钟, 分钟 or 小时)"},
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
       "1\t鼠标左键单击\tx=0 y=0\twarning: x \"abc\" is not a number (reads 0); y \"def\" is not a number (reads 0)",
       2},
      {"鼠标指针移动,12px, 30", "1\t鼠标指针移动\tx=12 y=30\twarning: x \"12px\" is not a number (reads 12)", 1},
      {"鼠标左键单击,,5", "1\t鼠标左键单击\tx=0 y=5\twarning: x \"\" is not a number (reads 0)", 1},
      {"键盘单个按键,F5键,two",
       "1\t键盘单个按键\tkey=F5键 code=116 (0x74) count=0 (pressed once)\t"
       "warning: count \"two\" is not a number (reads 0)",
       1},
      {"键盘按键按住,Foo键",
       "1\t键盘按键按住\tkey=Foo键 code=0 (unknown key name: nothing is sent)\t"
       "warning: key name \"Foo键\" is not in the key table (nothing is sent)",
       1},
      {"键盘组合按键,Ctlr键A键",
       "1\t键盘组合按键\tmodifiers=0 key=A键 code=65 (0x41)\t"
       "warning: \"Ctlr\" is not Alt, Ctrl or Shift (adds no modifier): Ctrl?",
       1},
      {"延时,-3,秒钟", "1\t延时\tvalue=-3 unit=秒钟 (1000 ms each)\twarning: delay -3 is below 0", 1},
      {"延时,soon,秒钟", "1\t延时\tvalue=0 unit=秒钟 (1000 ms each)\twarning: delay \"soon\" is not a number (reads 0)",
       1},
      {"找图,gone.bmp|ok.bmp,左键单击,0,",
       "1\t找图\tpath=gone.bmp|ok.bmp click=左键单击 direction=0\twarning: template \"gone.bmp\" does not exist", 1},
      {"找图,ok.bmp,左键单击,7,",
       "1\t找图\tpath=ok.bmp click=左键单击 direction=7\twarning: direction 7 is not 0, 1, 2 or 3", 1},
      {"找图,ok.bmp,左键单击,up,",
       "1\t找图\tpath=ok.bmp click=左键单击 direction=0\twarning: direction \"up\" is not a number (reads 0)", 1},
      {"找图,,左键单击,0,", "1\t找图\tpath= click=左键单击 direction=0\twarning: no template path", 1},
      // A line glued onto the last one when that lacked its line break: its
      // fields are read as the wait and the labels.
      {"找图,ok.bmp,左键单击,0,延时,500,毫秒",
       "1\t找图\tpath=ok.bmp click=左键单击 direction=0 找到后=标签“500”（不存在） 没找到=标签“毫秒”（不存在）\t"
       "错误：要去的标签“500”不存在；要去的标签“毫秒”不存在\twarning: 等待时间“延时”不是数字（按0执行）",
       1},
      {"找图,ok.bmp,左键单击,0,,,,鼠标中键上滚",
       "1\t找图\tpath=ok.bmp click=左键单击 direction=0\t"
       "warning: extra fields after field 7 are ignored: \"鼠标中键上滚\"",
       1},
      {"鼠标中键下滚,一次,x", "1\t鼠标中键下滚\t\twarning: extra fields after field 2 are ignored: \"x\"", 1},
      {"鼠标左键单击,1,2,", "1\t鼠标左键单击\tx=1 y=2", 0},  // a trailing comma adds no field
      {"鼠标左键单击,1,2,3", "1\t鼠标左键单击\tx=1 y=2\twarning: extra fields after field 3 are ignored: \"3\"", 1},
      {"键盘输入文本,a,b", "1\t键盘输入文本\ttext=a\twarning: the text ends at the first comma: \"b\" is not sent", 1},
      {"键盘组合按键,Ctrl键A键,Shift键",
       "1\t键盘组合按键\tmodifiers=2 (Ctrl) key=A键 code=65 (0x41)\t"
       "warning: extra fields after field 2 are ignored: \"Shift键\"",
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
       "1\t鼠标左键单击\tx=1 y=2\n2\tblank\ta run removes it\n3\t延时\tvalue=1 unit=秒钟 (1000 ms each)\n"
       "read as UTF-8\n2 actions, 0 lines do nothing, 0 warnings\n",
       true},
      {"鼠标中键上滚\n点击\n鼠标左键单击,x,1\n",
       "1\t鼠标中键上滚\n2\tno action\tunknown kind word \"点击\"\n"
       "3\t鼠标左键单击\tx=0 y=1\twarning: x \"x\" is not a number (reads 0)\n"
       "read as UTF-8, with LF line ends as line breaks (no CR LF in the file)\n"
       "2 actions, 1 line does nothing, 1 warning\n",
       false},
      {"", "the script has no lines: 0 actions, 0 lines do nothing, 0 warnings\n", false},
      {"\r\n\r\n", "1\tblank\ta run removes it\n2\tblank\ta run removes it\n0 actions, 0 lines do nothing, 0 warnings\n",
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
      {VORREL_TEST_DATA "/no_such_file.txt", "vorrel-cli: cannot read script \"" VORREL_TEST_DATA "/no_such_file.txt\""},
      {VORREL_TEST_DATA, "vorrel-cli: \"" VORREL_TEST_DATA "\" is a folder, not a file\n"},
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
      {"找图,ok.bmp,不点击,0,3000", "1\t找图\tpath=ok.bmp click=不点击 direction=0 等待=3000毫秒", 0},
      {"找图,ok.bmp,暂停任务,0,", "1\t找图\tpath=ok.bmp click=暂停任务 direction=0", 0},
      {"找图,ok.bmp,点击,0,",
       "1\t找图\tpath=ok.bmp click=点击 direction=0\t"
       "warning: “点击”不是点击方式，找到后不会点击（是不是“不点击”？）",
       1},
      {"找图,ok.bmp,,0,", "1\t找图\tpath=ok.bmp click= direction=0\twarning: “”不是点击方式，找到后不会点击", 1},
      {"找图,ok.bmp,左键单机,0,",
       "1\t找图\tpath=ok.bmp click=左键单机 direction=0\t"
       "warning: “左键单机”不是点击方式，找到后不会点击（是不是“左键单击”？）",
       1},
      {"找图,ok.bmp,左键单击,0,-20",
       "1\t找图\tpath=ok.bmp click=左键单击 direction=0\twarning: 等待时间-20小于0，只找一次", 1},
      {"找图,ok.bmp,左键单击,0,2s",
       "1\t找图\tpath=ok.bmp click=左键单击 direction=0 等待=2毫秒\t"
       "warning: 等待时间“2s”不是数字（按2执行）",
       1},
      {"找色,0,0,9999,9999,C81E1E|1:0:FAFAFA,左键单击,2000",
       "1\t找色\t范围=0,0,9999,9999 颜色=C81E1E|1:0:FAFAFA 点击=左键单击 等待=2000毫秒", 0},
      {"找色,9,0,1,9999,C81E1E,不点击",
       "1\t找色\t范围=9,0,1,9999 颜色=C81E1E 点击=不点击\t"
       "warning: 找色范围的右边在左边之左，或下边在上边之上：永远找不到",
       1},
      {"找色,a,0,9,9,C81E1E,不点击", "1\t找色\t范围=0,0,9,9 颜色=C81E1E 点击=不点击\twarning: 左“a”不是数字（按0执行）",
       1},
      {"找色,0,0,9,9,C81E1G,不点击", "1\tno action\t颜色“C81E1G”写得不对：第1个点的颜色不是六位十六进制数", 0},
      {"标签,开始", "1\t标签\t标签=“开始”（只标出位置，不做任何动作）", 0},
      {"标签,,", "1\tno action\t“标签”没有写标签名", 0},
      {"延时,100~500,毫秒", "1\t延时\tvalue=100~500（每次随机取其中一个整数） unit=毫秒 (1 ms each)", 0},
      {"延时,5～1,秒钟",
       "1\t延时\tvalue=5~1（每次随机取其中一个整数） unit=秒钟 (1000 ms each)\t"
       "warning: 随机延时5~1的最小值大于最大值（照样在两者之间随机）",
       1},
      {"延时,x~-2,毫秒",
       "1\t延时\tvalue=0~-2（每次随机取其中一个整数） unit=毫秒 (1 ms each)\t"
       "warning: delay \"x\" is not a number (reads 0); 随机延时0~-2的最小值大于最大值（照样在两者之间随机）; "
       "delay -2 is below 0",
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
      "2\t找图\tpath=ok.bmp click=左键单击 direction=0 等待=2000毫秒 找到后=第8行（标签“完”） 没找到=第1行（标签“开始”）\n"
      "3\t跳转\t到第1行（标签“开始”），最多3次，然后往下执行\n"
      "4\t跳转\t到第1行（标签“开始”），0次：不跳，往下执行\n"
      "5\t跳转\t到标签“无”（不存在），每次都跳\t错误：要去的标签“无”不存在\n"
      "6\t标签\t标签=“开始”（只标出位置，不做任何动作）\t错误：标签“开始”和第1行的标签同名\n"
      "7\t跳转\t到第8行（标签“完”），每次都跳\n"
      "8\t标签\t标签=“完”（只标出位置，不做任何动作）\n"
      "read as UTF-8\n"
      "8 actions, 0 lines do nothing, 0 warnings，2个错误（脚本不能运行）\n");
  EXPECT_EQ(tally.errors, 2);
  EXPECT_FALSE(tally.Clean());
  // A line described alone finds labels in itself only.
  CheckTally alone;
  EXPECT_EQ(Describe("跳转,开始", alone), "1\t跳转\t到标签“开始”（不存在），每次都跳\t错误：要去的标签“开始”不存在");
  EXPECT_EQ(alone.errors, 1);
}

}  // namespace
}  // namespace vorrel

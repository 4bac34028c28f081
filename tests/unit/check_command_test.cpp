#include "cli/check_command.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorrel {
namespace {

TEST(CheckCommand, DescribesEachLine) {
  struct Case {
    std::string line;
    std::string report;
  } cases[] = {
      {"鼠标左键单击,120,245", "1\t鼠标左键单击\tx=120 y=245"},
      {"鼠标中键下滚,一次", "1\t鼠标中键下滚"},
      {"键盘单个按键,F5键,3", "1\t键盘单个按键\tkey=F5键 code=116 (0x74) count=3"},
      {"键盘单个按键,A键,", "1\t键盘单个按键\tkey=A键 code=65 (0x41) count=0 (pressed once)"},
      {"键盘按键按住,Foo键", "1\t键盘按键按住\tkey=Foo键 code=0 (unknown key name: nothing is sent)"},
      {"键盘组合按键,Ctrl键Shift键S键",
       "1\t键盘组合按键\tmodifiers=6 (Ctrl+Shift) key=S键 code=83 (0x53)"},
      {"延时,2,秒钟", "1\t延时\tvalue=2 unit=秒钟 (1000 ms each)"},
      {"找图,a.bmp,左键单击,0,", "1\t找图\tpath=a.bmp click=左键单击 direction=0"},
      {"点击,1,2", "1\tno action\tunknown kind word \"点击\""},
      {"", "1\tno action\tempty line"},
      {"鼠标左键单击,100", "1\tno action\ttoo few fields: 鼠标左键单击 reads 3, the line has 2"},
      {"延时,5,天", "1\tno action\tunknown unit word \"天\" (毫秒, 秒钟, 分钟 or 小时)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeScriptLine(1, c.line), c.report);
}

TEST(CheckCommand, NumbersLinesOfAScript) {
  std::ostringstream out;
  DescribeScript("鼠标左键单击,1,2\r\n\r\n延时,1,秒钟\r\n", out);
  EXPECT_EQ(out.str(),
            "1\t鼠标左键单击\tx=1 y=2\n2\tno action\tempty line\n3\t延时\tvalue=1 unit=秒钟 (1000 ms each)\n");
}

TEST(CheckCommand, ReadsACodePage936FileAndReportsUnreadableOnes) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(VORREL_TEST_DATA "/sample_script.txt", out, err), 0);
  EXPECT_NE(out.str().find("1\t鼠标左键单击\tx=120 y=245"), std::string::npos) << out.str();
  EXPECT_TRUE(err.str().empty());

  std::ostringstream out2, err2;
  EXPECT_EQ(RunCheckCommand(VORREL_TEST_DATA "/no_such_file.txt", out2, err2), 2);
  EXPECT_TRUE(out2.str().empty());
  EXPECT_NE(err2.str().find("cannot read script"), std::string::npos);
  EXPECT_EQ(err2.str().back(), '\n');
  EXPECT_EQ(err2.str().find('\n'), err2.str().size() - 1);  // one line
}

}  // namespace
}  // namespace vorrel

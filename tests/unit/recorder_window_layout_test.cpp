#include "ui/recorder_window_layout.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(RecorderWindow, RecordedLinesGoOnLinesOfTheirOwn) {
  const std::vector<std::string> lines = {"鼠标左键单击,1,2", "延时,100,毫秒"};
  const std::string block = "鼠标左键单击,1,2\r\n延时,100,毫秒\r\n";
  struct Case {
    const char* area;
    std::string appended;
  } cases[] = {
      {"", block},
      {"键盘输入字符,a\r\n", block},
      {"键盘输入字符,a", "\r\n" + block},
      {"键盘输入字符,a\r", "\r\n" + block},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToAppend(c.area, lines), c.appended) << c.area;
  EXPECT_EQ(TextToAppend("键盘输入字符,a", {}), "");
}

TEST(RecorderWindow, StatusSaysWhetherItRecordsAndHowManyLines) {
  EXPECT_EQ(RecorderStatusText(false, 0), "未在录制");
  EXPECT_EQ(RecorderStatusText(true, 0), "正在录制…已录 0 行");
  EXPECT_EQ(RecorderStatusText(true, 12), "正在录制…已录 12 行");
  EXPECT_EQ(RecorderStatusText(false, 3), "录制已停止，共 3 行");
}

}  // namespace
}  // namespace vorrel

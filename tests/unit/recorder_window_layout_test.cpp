#include "ui/recorder/recorder_window_layout.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(RecorderWindow, StatusSaysWhetherItRecordsAndHowManyLines) {
  EXPECT_EQ(RecorderStatusText(false, 0), "未在录制");
  EXPECT_EQ(RecorderStatusText(true, 0), "正在录制…已录 0 行");
  EXPECT_EQ(RecorderStatusText(true, 12), "正在录制…已录 12 行");
  EXPECT_EQ(RecorderStatusText(false, 3), "录制已停止，共 3 行");
}

}  // namespace
}  // namespace vorrel

#include "ui/recorder/recorder_window_layout.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(RecorderWindow, StatusSaysWhetherItRecordsAndHowManyLines) {
  EXPECT_EQ(RecorderStatusText(false, 0), "未在录制");
  EXPECT_EQ(RecorderStatusText(true, 0), "正在录制…已录 0 行");
  EXPECT_EQ(RecorderStatusText(true, 12), "正在录制…已录 12 行");
  EXPECT_EQ(RecorderStatusText(false, 3), "录制已停止，共 3 行");
  EXPECT_EQ(RecorderStatusText(false, 3, RecordingEnd::kTargetGone), "录制已停止，共 3 行 录制的窗口已关闭。");
}

TEST(RecorderWindow, AnInterruptionSaysSoWhateverTheState) {
  for (RecordingEnd end : {RecordingEnd::kHookThreadHung, RecordingEnd::kHooksRemoved, RecordingEnd::kDesktopLocked}) {
    for (bool recording : {true, false}) {
      const std::string status = RecorderStatusText(recording, 4, end);
      EXPECT_TRUE(status.starts_with("录制已中断：")) << status;
      EXPECT_TRUE(status.ends_with("已录的 4 行在下面。")) << status;
      EXPECT_EQ(status.find("正在录制"), std::string::npos) << status;
    }
    EXPECT_TRUE(RecordingEndTextEnglish(end).starts_with("recording interrupted: "));
  }
}

}  // namespace
}  // namespace vorrel

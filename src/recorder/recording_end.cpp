#include "recorder/recording_end.h"

namespace vorrel {

bool Interrupted(RecordingEnd end) {
  return end == RecordingEnd::kHookThreadHung || end == RecordingEnd::kHooksRemoved ||
         end == RecordingEnd::kDesktopLocked;
}

std::string RecordingEndText(RecordingEnd end) {
  switch (end) {
    case RecordingEnd::kNone:
    case RecordingEnd::kStopped: return "";
    case RecordingEnd::kTargetGone: return "录制的窗口已关闭。";
    case RecordingEnd::kHookThreadHung:
      return "录制已中断：录制线程没有及时响应，系统会停用录制用的键盘鼠标钩子，之后的操作没有录上。";
    case RecordingEnd::kHooksRemoved:
      return "录制已中断：系统停用了录制用的键盘鼠标钩子（它们响应太慢），之后的操作没有录上。";
    case RecordingEnd::kDesktopLocked: return "录制已中断：工作站已锁定或切换到了安全桌面，之后的操作没有录上。";
  }
  return "";
}

}  // namespace vorrel

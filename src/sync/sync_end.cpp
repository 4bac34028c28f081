#include "sync/sync_end.h"

namespace vorrel {

std::string SyncStartedText(size_t followers) {
  return "同步操作开始：主窗口里的操作同时发给" + std::to_string(followers) + "个窗口";
}

std::string SyncEndedText(SyncEnd end, size_t followers) {
  const std::string done = "同步操作结束：同步到了" + std::to_string(followers) + "个窗口";
  switch (end) {
    case SyncEnd::kNone:
    case SyncEnd::kStopped: return done;
    case SyncEnd::kLeaderClosed: return done + "（主窗口已关闭）";
    case SyncEnd::kHookThreadHung: return done + "（同步线程没有及时响应，系统会停用键盘鼠标钩子，之后的操作不再同步）";
    case SyncEnd::kHooksRemoved: return done + "（系统停用了键盘鼠标钩子，之后的操作不再同步）";
    case SyncEnd::kDesktopLocked: return done + "（工作站已锁定或切换到了安全桌面）";
  }
  return done;
}

std::string SyncNotBoundText(size_t count) {
  return "其中" + std::to_string(count) + "个窗口无法绑定（已关闭或没有响应），没有同步";
}

std::string SyncFellBehindText(size_t count) {
  return "其中" + std::to_string(count) + "个窗口长时间没有处理收到的操作，中途停止了同步";
}

}  // namespace vorrel

#include "engine/run_notices.h"

namespace vorrel {

void PendingNotices::Notice(const std::string& text) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    ++count_;
    newest_ = text;
  }
  if (wake_) wake_();
}

std::string PendingNotices::Take() {
  const std::lock_guard<std::mutex> hold(mutex_);
  const std::size_t count = count_;
  count_ = 0;
  if (count == 0) return {};
  if (count == 1) return std::move(newest_);
  return "运行中有" + std::to_string(count) + "个新问题，详见日志。最近一个：" + newest_;
}

}  // namespace vorrel

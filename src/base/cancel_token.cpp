#include "base/cancel_token.h"

#include <algorithm>

namespace vorrel {

void CancelSource::Raise() {
  const std::lock_guard<std::mutex> hold(state_->lock);
  if (state_->raised.exchange(true, std::memory_order_acq_rel)) return;
  for (const std::function<void()>* wake : state_->wakes) (*wake)();
}

CancelWake::CancelWake(const CancelToken& token, std::function<void()> wake)
    : state_(token.state_), wake_(std::move(wake)) {
  if (!state_) return;
  const std::lock_guard<std::mutex> hold(state_->lock);
  state_->wakes.push_back(&wake_);
}

CancelWake::~CancelWake() {
  if (!state_) return;
  const std::lock_guard<std::mutex> hold(state_->lock);
  std::erase(state_->wakes, &wake_);
}

}  // namespace vorrel

#include "automation/input_pacer.h"

#include <algorithm>

namespace vorrel {

InputPacer::Operation::Operation(InputPacer& pacer) : pacer_(pacer) {
  // An operation's first pause counts from its start at the earliest: a
  // message of an earlier operation long ago must not swallow it.
  if (pacer_.depth_++ == 0) pacer_.lastMessageUs_ = std::max(pacer_.lastMessageUs_, pacer_.clock_.Microseconds());
}

InputPacer::Operation::~Operation() {
  if (--pacer_.depth_ == 0) pacer_.WaitPending();
}

void InputPacer::PauseFor(int ms) {
  if (ms <= 0) return;
  const std::int64_t from = pending_ ? dueUs_ : lastMessageUs_;
  dueUs_ = from + static_cast<std::int64_t>(ms) * 1000;
  pending_ = true;
}

void InputPacer::BeforeMessage() {
  WaitPending();
  lastMessageUs_ = clock_.Microseconds();
}

void InputPacer::WaitPending() {
  if (!pending_) return;
  pending_ = false;
  clock_.SleepUntil(dueUs_);
}

}  // namespace vorrel

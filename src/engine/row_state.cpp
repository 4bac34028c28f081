#include "engine/row_state.h"

namespace vorrel {

void RowRecord::Begin(int64_t passes) {
  passes_.store(passes, std::memory_order_relaxed);
  passesDone_.store(0, std::memory_order_relaxed);
  where_.store(0, std::memory_order_relaxed);
  paused_.store(false, std::memory_order_relaxed);
  SetPhase(RowPhase::kRunning);
}

void RowRecord::SetLine(int32_t line, ActionKind kind) {
  const uint64_t where = static_cast<uint64_t>(static_cast<uint32_t>(line)) << 8 | static_cast<uint8_t>(kind);
  where_.store(where, std::memory_order_relaxed);
}

RowState RowRecord::Read() const {
  RowState s;
  s.window = window_.load(std::memory_order_relaxed);
  s.phase = Phase();
  s.paused = paused_.load(std::memory_order_relaxed);
  s.notAnswering = notAnswering_.load(std::memory_order_relaxed);
  s.passesDone = passesDone_.load(std::memory_order_relaxed);
  s.passes = passes_.load(std::memory_order_relaxed);
  const uint64_t where = where_.load(std::memory_order_relaxed);
  s.line = static_cast<int32_t>(static_cast<uint32_t>(where >> 8));
  s.kind = static_cast<ActionKind>(where & 0xFF);
  return s;
}

RowRecord& RowStates::Claim(int64_t window, RowIdentity identity, const std::function<bool(const RowRecord&)>& held) {
  size_t chosen = records_.size();
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].Window() == window) {
      chosen = i;
      break;
    }
  }
  if (chosen == records_.size()) {
    for (size_t i = 0; i < records_.size(); ++i) {
      if (held && held(records_[i])) continue;
      if (chosen == records_.size() || claimed_[i] < claimed_[chosen]) chosen = i;
    }
  }
  // Every record held would mean more live workers than records: the
  // table has 88. The oldest is taken anyway rather than none.
  if (chosen == records_.size()) chosen = 0;
  RowRecord& record = records_[chosen];
  if (record.Window() != window) {
    record.SetPhase(RowPhase::kNone);
    record.Begin(0);
    record.SetPhase(RowPhase::kNone);
    record.SetNotAnswering(false);
    record.window_.store(window, std::memory_order_relaxed);
  }
  claimed_[chosen] = ++claims_;
  const std::lock_guard<std::mutex> hold(identityMutex_);
  identities_[chosen] = std::move(identity);
  return record;
}

RowIdentity RowStates::Identity(const RowRecord& record) const {
  const std::lock_guard<std::mutex> hold(identityMutex_);
  return identities_[IndexOf(record)];
}

}  // namespace vorrel

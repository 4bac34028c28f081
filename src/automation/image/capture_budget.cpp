#include "automation/image/capture_budget.h"

#include <algorithm>

namespace vorrel {

void CaptureLedger::BeginCall(CaptureShare& share) {
  const std::lock_guard<std::mutex> hold(lock_);
  kept_ -= share.kept;
  held_ += share.kept;
  share.held += share.kept;
  share.kept = 0;
}

bool CaptureLedger::Hold(CaptureShare& share, std::size_t need, const CancelToken& cancel,
                         const std::function<void()>& letGo) {
  if (need <= share.held && !cancel.Raised()) return true;  // counted already
  // Wakes the wait below when the cancellation is raised, on the thread
  // that raises it (which takes the ledger's lock to notify): made before
  // the lock is taken here and ended after it is let go. A cancellation
  // raised before it was made is seen by the checks below.
  const CancelWake wake(cancel, [this] { WakeWaiters(); });
  std::unique_lock<std::mutex> hold(lock_);
  const auto giveBack = [&] {
    held_ -= share.held;
    share.held = 0;
    letGo();
  };
  if (cancel.Raised()) {
    giveBack();
    changed_.notify_all();
    return false;
  }
  const auto fits = [&] { return kept_ + held_ - share.held + need <= budget_ || held_ == share.held; };
  if (queue_.empty() && fits()) {
    held_ += need - share.held;
    share.held = need;
    return true;
  }
  // What this call holds goes first, so that waiting calls hold nothing
  // and never wait for each other.
  giveBack();
  const std::uint64_t ticket = nextTicket_++;
  queue_.push_back(ticket);
  changed_.notify_all();  // what it gave back may serve the calls ahead of it
  changed_.wait(hold, [&] { return cancel.Raised() || (queue_.front() == ticket && fits()); });
  queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
  changed_.notify_all();  // the next in line may fit as well, or be first now
  if (cancel.Raised()) return false;
  held_ += need;
  share.held = need;
  return true;
}

bool CaptureLedger::EndCall(CaptureShare& share, std::size_t keepBytes) {
  const std::lock_guard<std::mutex> hold(lock_);
  held_ -= share.held;
  share.held = 0;
  // While calls wait, what a call gives back goes to them: an object that
  // kept its memory would reuse it at once, ahead of every waiting call,
  // and a large capture could wait for good.
  const bool keep = queue_.empty() && kept_ + keepBytes <= keptBudget_;
  if (keep) {
    kept_ += keepBytes;
    share.kept = keepBytes;
  }
  changed_.notify_all();
  return keep;
}

void CaptureLedger::Forget(CaptureShare& share) {
  const std::lock_guard<std::mutex> hold(lock_);
  kept_ -= share.kept;
  held_ -= share.held;
  share = {};
  changed_.notify_all();
}

void CaptureLedger::WakeWaiters() {
  const std::lock_guard<std::mutex> hold(lock_);
  changed_.notify_all();
}

std::size_t CaptureLedger::Kept() {
  const std::lock_guard<std::mutex> hold(lock_);
  return kept_;
}

std::size_t CaptureLedger::Counted() {
  const std::lock_guard<std::mutex> hold(lock_);
  return kept_ + held_;
}

std::size_t CaptureLedger::Waiting() {
  const std::lock_guard<std::mutex> hold(lock_);
  return queue_.size();
}

void CaptureLedger::SetBudget(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(lock_);
  budget_ = bytes;
  changed_.notify_all();
}

void CaptureLedger::SetKeptBudget(std::size_t bytes) {
  const std::lock_guard<std::mutex> hold(lock_);
  keptBudget_ = bytes;
}

CaptureLedger& ProcessCaptureLedger() {
  static CaptureLedger& ledger = *new CaptureLedger;
  return ledger;
}

std::size_t KeptCaptureBytes() { return ProcessCaptureLedger().Kept(); }
std::size_t CaptureBytesHeld() { return ProcessCaptureLedger().Counted(); }
void SetKeptCaptureBudget(std::size_t bytes) { ProcessCaptureLedger().SetKeptBudget(bytes); }
void SetCaptureBudget(std::size_t bytes) { ProcessCaptureLedger().SetBudget(bytes); }

}  // namespace vorrel

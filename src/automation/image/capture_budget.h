// The capture memory (frames and drawing surfaces) of all automation
// objects of the process together, at most: what they keep between calls
// and what their calls in progress hold. 88 workers each capturing a 1280 x
// 1024 window take 7 bytes a pixel (the 3-byte frame and the 4-byte
// surface), 770 MB; the runner with 88 workers must stay under 256 MB.
//
// A call whose capture does not fit lets its own capture memory go and
// waits until calls in progress give theirs back (never when no other call
// holds any, so one capture larger than the budget still runs). Waiting
// calls are served in the order they came, and a call that comes while
// others wait waits behind them even when it would fit: small captures
// never starve a large one, and while calls wait no call keeps its memory
// past its end. A wait ends at once when the caller's
// cancellation is raised (the run stopped, the program ends).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "base/cancel_token.h"

namespace vorrel {

// With about 95 MB for 88 workers, and what the capture threads' copies
// leave in the host's allocator under Wine (10 to 30 MB), the runner stays
// under 256 MB: with 128 MB it peaked at 248 MB as 88 workers started on
// two processors, for about 6 % more find-images a second.
constexpr std::size_t kCaptureBudget = std::size_t{96} << 20;
// Of that, what the objects keep between calls, at most; past it, an object
// lets its capture memory go after each call, as if it kept none. The rest
// is always there for calls in progress. 32 MB keep the surfaces of 88
// small windows, or of 6 of 1280 x 1024: with 64 MB, 12 of those kept
// theirs, for 6 % more find-images a second and 35 MB more at the peak.
constexpr std::size_t kKeptCaptureBudget = std::size_t{32} << 20;

// What one object counts against a ledger.
struct CaptureShare {
  std::size_t kept = 0;  // kept between calls
  std::size_t held = 0;  // held by its call in progress
};

class CaptureLedger {
 public:
  explicit CaptureLedger(std::size_t budget = kCaptureBudget, std::size_t keptBudget = kKeptCaptureBudget)
      : budget_(budget), keptBudget_(keptBudget) {}

  // A call begins: what its object kept is in use from now on, counted with
  // the calls in progress until the call ends.
  void BeginCall(CaptureShare& share);

  // Counts `need` bytes for the capture the call makes now; what the share
  // holds already counts toward them. When they do not fit, or other calls
  // wait already, the call gives back what it holds, lets its own capture
  // memory go (`letGo`, called with the ledger locked: it must only free
  // memory) and waits its turn. False, holding nothing, when `cancel` is
  // raised before or while it waits.
  bool Hold(CaptureShare& share, std::size_t need, const CancelToken& cancel,
            const std::function<void()>& letGo);

  // The call ends and gives back what it held. True when `keepBytes`, what
  // its object would keep until its next call, fit in the kept budget and
  // are counted so; false when they do not, or when other calls wait: the
  // object must let them go.
  bool EndCall(CaptureShare& share, std::size_t keepBytes);

  // The object and its memory are gone.
  void Forget(CaptureShare& share);

  std::size_t Kept();     // by objects between calls
  std::size_t Counted();  // kept, and held by calls in progress
  std::size_t Waiting();  // calls waiting their turn
  void SetBudget(std::size_t bytes);
  void SetKeptBudget(std::size_t bytes);

 private:
  void WakeWaiters();

  std::mutex lock_;
  std::condition_variable changed_;
  std::size_t kept_ = 0;
  std::size_t held_ = 0;
  std::size_t budget_;
  std::size_t keptBudget_;
  std::deque<std::uint64_t> queue_;  // the waiting calls' tickets, first come first
  std::uint64_t nextTicket_ = 0;
};

// The process's ledger, which every automation object counts against. Never
// destroyed: objects may give their memory back up to the process's end.
CaptureLedger& ProcessCaptureLedger();

// What the objects keep now, and what they keep and hold, now.
std::size_t KeptCaptureBytes();
std::size_t CaptureBytesHeld();
// Other budgets, for tests.
void SetKeptCaptureBudget(std::size_t bytes);
void SetCaptureBudget(std::size_t bytes);

}  // namespace vorrel

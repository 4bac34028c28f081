// Synchronised input: what the user does in one leading window happens at
// the same moment in every follower, in the background.
//
// The recorder's hooks (with pointer moves, and waking the reader at each
// input) feed a delivery thread, which places each input (leader_inputs_
// win32.h), turns it into follower calls (sync_translator.h) and hands them
// to every follower's queue at once. Each follower has a thread of its own
// with one automation object, bound as a run binds, that passes the calls on
// through a snapshot of the follower's windows (window_snapshot.h): a click
// costs one posted message, and a follower that does not answer holds up
// no other. Turning it off, the leader's end or the hooks' failure release
// in every follower whatever key or button is still held there.
//
// Nothing typed is kept: the hooks' ring, the records, the events and the
// calls are overwritten once passed on, and nothing is logged but the
// start, the end and how many windows (sync_end.h).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "automation/window_system.h"
#include "recorder/input_hooks_win32.h"
#include "sync/sync_end.h"
#include "sync/sync_options.h"

namespace vorrel {

struct SyncCounts {
  size_t followers = 0;   // the windows asked for
  size_t following = 0;   // bound, and taking the input now
  size_t notBound = 0;    // could not be bound (gone, or not answering)
  size_t closed = 0;      // closed while synchronising
  size_t fellBehind = 0;  // did not take their input for so long that they fell out
  uint64_t inputs = 0;    // leader inputs passed on (how many, nothing of what)
};

class SyncSession {
 public:
  static constexpr size_t kMaxFollowers = 88;
  // Called once, on the session's own thread, when synchronising ended by
  // itself (the leader closed, the hooks stopped working), after every
  // follower let go of what it held. It must not wait for the caller's
  // thread: post, and call Stop there.
  using EndedByItself = std::function<void(SyncEnd)>;

  // `windows`: the system the followers are driven through (a benchmark
  // watches it).
  explicit SyncSession(WindowSystem& windows = SystemWindowSystem());
  ~SyncSession();
  SyncSession(const SyncSession&) = delete;
  SyncSession& operator=(const SyncSession&) = delete;

  // Starts passing the input on and returns once the hooks are in place;
  // each follower starts following once its object is bound. False with
  // `error` set (in Chinese) when the leader is no window, no follower is
  // left, there are more than kMaxFollowers, synchronising is already on,
  // or the hooks cannot be installed (a recording of this process runs).
  bool Start(HWND leader, const std::vector<HWND>& followers, const SyncOptions& options, EndedByItself ended,
             std::string& error);
  // Turns it off: every follower gets what was already typed and then the
  // release of whatever it still holds. Returns when every follower is done
  // (a follower stuck in a binding is left after a while). Safe to call
  // again, and after it ended by itself.
  void Stop();
  bool IsOn() const { return on_.load(); }
  // The options' `proportional`, changed while synchronising: the clicks
  // from now on follow it.
  void SetProportional(bool proportional) { proportional_ = proportional; }
  // Why it ended; kNone while on.
  SyncEnd End() const { return end_.load(); }
  SyncCounts Counts() const;

 private:
  struct Follower;
  static DWORD WINAPI DeliveryMain(void* self);
  static DWORD WINAPI FollowerMain(void* follower);
  void Deliver();
  void Follow(Follower& f);
  void EndFollowers();

  WindowSystem& windows_;
  InputHooks hooks_;
  HWND leader_ = nullptr;
  SyncOptions options_;
  EndedByItself ended_;
  std::vector<std::unique_ptr<Follower>> followers_;
  HANDLE delivery_ = nullptr;
  std::atomic<bool> on_{false};
  std::atomic<bool> stopAsked_{false};
  std::atomic<bool> followersStop_{false};
  std::atomic<SyncEnd> end_{SyncEnd::kNone};
  // Raised whenever the followers' queues got calls (or they are to stop):
  // their threads wait on it.
  std::atomic<uint32_t> generation_{0};
  std::atomic<uint64_t> inputs_{0};
  std::atomic<bool> proportional_{false};
  std::mutex lookTurn_;  // held by the follower that looks at its windows
  bool leaked_ = false;  // a follower thread did not end: its state is left to it
};

}  // namespace vorrel

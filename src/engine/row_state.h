// What each window of a run is doing: the record behind the target list's
// "状态", "次数" and "当前行" cells.
//
// A worker publishes its window's state into a record of its own as a few
// atomics (one relaxed store per line it takes up), so it never waits for
// a reader and a reader never waits for it; the UI thread reads every
// record on a timer (RowCellsReader, row_words.h). Each field has one
// writer: the record's worker, except the answer field, which the answer
// watch writes (answer_watch.h); the run control writes a record only
// while no worker holds it (when it claims it, or for a window that gets
// no worker because it has closed).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "script/action_line.h"

namespace vorrel {

enum class RowPhase : uint8_t {
  kNone,     // never run: the cells stay empty
  kRunning,  // between the lines' waits as much as in them
  kWaiting,  // inside a delay line, or a find line that waits
  kDone,     // every pass done ("执行完成了")
  kStopped,  // stopped by the user
  kFault,    // ended on a fault (a binding that failed, memory)
  kClosed,   // the window has closed
};

// A worker still at work in the phase (running or waiting).
inline bool IsLive(RowPhase phase) { return phase == RowPhase::kRunning || phase == RowPhase::kWaiting; }

// One record as read at one moment.
struct RowState {
  int64_t window = 0;  // 0: the record holds no window
  RowPhase phase = RowPhase::kNone;
  bool paused = false;        // held at a pause point; the phase says where
  bool notAnswering = false;  // the window has not answered for 5 s
  int64_t passesDone = 0;
  int64_t passes = 0;                   // of a counted run; 0 for an endless one
  int32_t line = 0;                     // the line in hand, numbered as the user finds it; 0: none yet
  ActionKind kind = ActionKind::kNone;  // of that line; kNone also for a line that is no action
  friend bool operator==(const RowState&, const RowState&) = default;
};

class RowRecord {
 public:
  // The worker's side. A fresh worker: running, no pass done of `passes`
  // (0: endless), no line yet, not paused.
  void Begin(int64_t passes);
  void SetPhase(RowPhase phase) { phase_.store(static_cast<uint8_t>(phase), std::memory_order_relaxed); }
  void SetPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
  void SetLine(int32_t line, ActionKind kind);
  void PassDone() { passesDone_.store(passesDone_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

  // The answer watch's side.
  void SetNotAnswering(bool notAnswering) { notAnswering_.store(notAnswering, std::memory_order_relaxed); }

  // Any thread. Fields are read one by one: a read during a change may mix
  // the two, which the next read (a quarter second later) sets right.
  RowState Read() const;
  int64_t Window() const { return window_.load(std::memory_order_relaxed); }
  RowPhase Phase() const { return static_cast<RowPhase>(phase_.load(std::memory_order_relaxed)); }

 private:
  friend class RowStates;
  std::atomic<int64_t> window_{0};
  std::atomic<uint8_t> phase_{0};
  std::atomic<bool> paused_{false};
  std::atomic<bool> notAnswering_{false};
  std::atomic<int64_t> passesDone_{0};
  std::atomic<int64_t> passes_{0};
  std::atomic<uint64_t> where_{0};  // line << 8 | kind: the two change together
};

// Which row a record's window was in, and its title, when its worker was
// last started: what a notice about the window names.
struct RowIdentity {
  int row = 0;  // from 1, as the list numbered it then
  std::string title;
};

// The records of every window a run has driven (or found closed), one per
// window, kept after its worker ends so that the row shows how it ended.
class RowStates {
 public:
  // Enough for every row of several starts over different windows; a
  // window not started in that long gives its record up (its cells go
  // empty).
  static constexpr int kRecords = 256;

  // The run control's side, on the thread that owns the target list. The
  // record of `window`: its own one when it has one, else the one claimed
  // longest ago among those `held` says no live worker holds, emptied and
  // given the window. `row` and `title` are kept for notices.
  RowRecord& Claim(int64_t window, RowIdentity identity, const std::function<bool(const RowRecord&)>& held);

  // Any thread.
  const RowRecord& At(int index) const { return records_[static_cast<size_t>(index)]; }
  RowRecord& At(int index) { return records_[static_cast<size_t>(index)]; }
  RowIdentity Identity(const RowRecord& record) const;

 private:
  size_t IndexOf(const RowRecord& record) const { return static_cast<size_t>(&record - records_.data()); }

  std::array<RowRecord, kRecords> records_;
  std::array<uint64_t, kRecords> claimed_{};  // claim order, owner thread only; 0: never
  uint64_t claims_ = 0;
  mutable std::mutex identityMutex_;  // never taken on a worker's way
  std::array<RowIdentity, kRecords> identities_;
};

}  // namespace vorrel

// The hooks of a recording: low-level mouse and keyboard hooks, and event
// hooks for focus and foreground changes. They live on a thread of their own
// that does nothing but pump messages, so the system always finds the hook
// thread ready; the hook procedures copy what they are told into a ring and
// return. A timer on the same thread adds a heartbeat: once it has come,
// every change made before it has come too (the thread handles the system's
// events before its timers). Only one recording at a time, per process.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "recorder/event_ring.h"
#include "recorder/hook_record.h"
#include "recorder/wipe.h"

namespace vorrel {

using HookRecords = std::vector<HookRecord, WipingAllocator<HookRecord>>;

struct HookOptions {
  // Pointer moves are queued too (synchronising follows them; a recording
  // needs none, and they come by the hundred).
  bool pointerMoves = false;
  // Each queued input wakes a reader waiting in WaitForInput, so it can pass
  // the input on at once instead of at its next look.
  bool wakeReader = false;
};

class InputHooks {
 public:
  using Ring = EventRing<HookRecord, 8192>;
  static constexpr UINT kHeartbeatMs = 20;

  InputHooks() = default;
  ~InputHooks() { Stop(); }
  InputHooks(const InputHooks&) = delete;
  InputHooks& operator=(const InputHooks&) = delete;

  // Starts the hook thread and returns once every hook is in place; false
  // with `error` set when they could not be installed (or another recording
  // of this process runs).
  bool Start(std::string& error, HookOptions options = {});
  // Removes the mouse and keyboard hooks at once; the focus events and the
  // heartbeat go on until Stop.
  void StopInput();
  // Removes every hook and ends the thread, hands what it had still queued
  // to `rest` (when given), then overwrites the ring. A thread that does not
  // end (it hangs) is left behind with its hooks removed. Safe to call again.
  // `threadHangs`: it is known not to answer, so its hooks go first and it
  // is waited for only briefly.
  void Stop(HookRecords* rest = nullptr, bool threadHangs = false);
  bool Running() const { return thread_ != nullptr; }
  DWORD ThreadId() const { return threadId_; }

  // Appends what the hooks have queued since the last call; returns how
  // many records were lost because the ring was full.
  uint64_t Drain(HookRecords& out);

  // With wakeReader: waits until an input has been queued since the count
  // `seen` (what the call before returned), at most `ms`; the count now.
  uint32_t WaitForInput(uint32_t seen, DWORD ms);

  // Ticks of the last heartbeat, and of the last call of an input hook
  // (pointer moves included); both start with the tick of Start.
  uint32_t LastHeartbeat() const;
  uint32_t LastInputCall() const;

  // What the hook procedures do with one piece of input (the benchmark
  // times these).
  static void CopyMouse(Ring& ring, uint32_t stamp, WPARAM message, const MSLLHOOKSTRUCT& input);
  static void CopyKey(Ring& ring, uint32_t stamp, WPARAM message, const KBDLLHOOKSTRUCT& input);

  // For the benchmark: while set, every call of an input hook procedure adds
  // the performance-counter ticks of its own work to `own` and of the whole
  // call, the system's passing on to the next hook included, to `whole`
  // (the hook thread alone writes).
  static void MeasureInto(std::vector<int64_t>* own, std::vector<int64_t>* whole);
  // For the benchmark: while set, every call of an input hook procedure for
  // a button, the wheel or a key adds the performance counter at its start.
  static void MeasureArrivalsInto(std::vector<int64_t>* arrivals);

  // What the hook thread and the hook procedures share. On the heap: a
  // thread that never ends keeps it.
  struct Shared {
    Ring ring;
    std::atomic<uint32_t> lastHeartbeat{0};
    std::atomic<uint32_t> lastInputCall{0};
    std::atomic<uint32_t> queuedInputs{0};  // counted with wakeReader
    HookOptions options;
    std::atomic<HHOOK> mouse{nullptr}, keyboard{nullptr};
    HANDLE ready = nullptr;
    bool installed = false;
  };

 private:
  static DWORD WINAPI ThreadMain(void* shared);

  Shared* shared_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
};

}  // namespace vorrel

// The low-level mouse and keyboard hooks of a recording. They live on a
// thread of their own that does nothing but pump messages, so the system
// always finds the hook thread ready; the hook procedures copy the input into
// a ring and return. Only one recording at a time, per process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "recorder/event_ring.h"
#include "recorder/hook_record.h"

namespace vorrel {

class InputHooks {
 public:
  InputHooks() = default;
  ~InputHooks() { Stop(); }
  InputHooks(const InputHooks&) = delete;
  InputHooks& operator=(const InputHooks&) = delete;

  // Starts the hook thread and returns once both hooks are in place; false
  // with `error` set when they could not be installed (or another recording
  // of this process runs).
  bool Start(std::string& error);
  // Removes both hooks and ends the thread. Safe to call again.
  void Stop();
  bool Running() const { return thread_ != nullptr; }

  // Appends what the hooks have queued since the last call; returns how
  // many records were lost because the ring was full.
  uint64_t Drain(std::vector<HookRecord>& out);

  using Ring = EventRing<HookRecord, 8192>;

  // What the hook procedures do with one piece of input (the benchmark
  // times these).
  static void CopyMouse(Ring& ring, WPARAM message, const MSLLHOOKSTRUCT& input);
  static void CopyKey(Ring& ring, WPARAM message, const KBDLLHOOKSTRUCT& input);

  // For the benchmark: while set, every call of a hook procedure adds the
  // performance-counter ticks of its own work to `own` and of the whole
  // call, the system's passing on to the next hook included, to `whole`
  // (the hook thread alone writes).
  static void MeasureInto(std::vector<int64_t>* own, std::vector<int64_t>* whole);

 private:
  static DWORD WINAPI ThreadMain(void* self);

  Ring ring_;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HANDLE ready_ = nullptr;
  bool installed_ = false;
};

}  // namespace vorrel

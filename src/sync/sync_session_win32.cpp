#include "sync/sync_session_win32.h"

#include <algorithm>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "base/trace_win32.h"
#include "recorder/held_inputs.h"
#include "recorder/hook_watch_win32.h"
#include "sync/call_queue.h"
#include "sync/follower_driver.h"
#include "sync/leader_inputs_win32.h"
#include "sync/sync_translator.h"
#include "sync/window_snapshot.h"

namespace vorrel {
namespace {

// The delivery thread looks at the leader, the hooks and the held keys at
// least this often, input or not.
constexpr DWORD kLookMs = 20;
constexpr int32_t kLeaderCheckMs = 100;
constexpr int32_t kHeldCheckMs = 100;
// A follower looks at its windows again this long after a click or a
// wheel turn (a click opens and closes things), and every few seconds.
constexpr int32_t kLookAfterClickMs = 150;
constexpr int32_t kLookAgainMs = 2000;
constexpr uint32_t kLookTurnRetryMs = 5;
// How long Stop waits for the followers' threads.
constexpr DWORD kFollowersEndMs = 15000;

int32_t Since(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }
WindowHandle Handle(HWND window) { return reinterpret_cast<WindowHandle>(window); }

SyncEnd EndOf(RecordingEnd broken) {
  switch (broken) {
    case RecordingEnd::kHookThreadHung: return SyncEnd::kHookThreadHung;
    case RecordingEnd::kHooksRemoved: return SyncEnd::kHooksRemoved;
    case RecordingEnd::kDesktopLocked: return SyncEnd::kDesktopLocked;
    default: return SyncEnd::kNone;
  }
}

PointerSettings SystemPointerSettings() {
  PointerSettings settings;
  settings.doubleClickMs = GetDoubleClickTime();
  settings.doubleClickWidth = GetSystemMetrics(SM_CXDOUBLECLK);
  settings.doubleClickHeight = GetSystemMetrics(SM_CYDOUBLECLK);
  return settings;
}

bool TouchesWindows(const FollowerCall& c) {
  return c.action == FollowerAction::kButtonDown || c.action == FollowerAction::kButtonUp ||
         c.action == FollowerAction::kWheel;
}

}  // namespace

struct SyncSession::Follower {
  Follower(SyncSession& session, HWND window)
      : session(session),
        window(window),
        snapshot(session.windows_, Handle(window)),
        object(snapshot, SystemClock(), SystemPluginLibrary()) {}

  SyncSession& session;
  HWND window;
  WindowSnapshot snapshot;
  AutomationObject object;
  CallQueue queue;
  HANDLE thread = nullptr;
  std::atomic<bool> ready{false};  // bound: the delivery thread hands it calls
  std::atomic<bool> notBound{false};
  std::atomic<bool> closed{false};
};

SyncSession::SyncSession(WindowSystem& windows) : windows_(windows) {}

SyncSession::~SyncSession() {
  Stop();
  // A follower thread that never ended still uses its state.
  if (leaked_) {
    for (auto& f : followers_) f.release();
  }
}

bool SyncSession::Start(HWND leader, const std::vector<HWND>& followers, const SyncOptions& options,
                        EndedByItself ended, std::string& error) {
  if (on_.load() || delivery_) {
    error = "同步操作已经在进行";
    return false;
  }
  if (!IsWindow(leader)) {
    error = "主窗口不存在";
    return false;
  }
  std::vector<HWND> windows;
  for (HWND w : followers) {
    if (w != leader && IsWindow(w) && std::find(windows.begin(), windows.end(), w) == windows.end()) {
      windows.push_back(w);
    }
  }
  if (windows.empty()) {
    error = "没有可以同步的窗口（除了主窗口）";
    return false;
  }
  if (windows.size() > kMaxFollowers) {
    error = "最多同步到" + std::to_string(kMaxFollowers) + "个窗口";
    return false;
  }
  std::string hookError;
  if (!hooks_.Start(hookError, HookOptions{true, true})) {
    error = "无法安装键盘鼠标钩子（录制动作正在进行时不能同步操作）";
    return false;
  }
  followers_.clear();
  leader_ = leader;
  options_ = options;
  proportional_ = options.proportional;
  ended_ = std::move(ended);
  stopAsked_ = false;
  followersStop_ = false;
  end_ = SyncEnd::kNone;
  inputs_ = 0;
  for (HWND w : windows) followers_.push_back(std::make_unique<Follower>(*this, w));
  for (auto& f : followers_) {
    f->thread = CreateThread(nullptr, 0, FollowerMain, f.get(), 0, nullptr);
    if (!f->thread) {
      VORREL_TRACE_FAILED("CreateThread(follower)");
      f->notBound = true;
      continue;
    }
    SetThreadPriority(f->thread, THREAD_PRIORITY_ABOVE_NORMAL);
  }
  on_ = true;
  delivery_ = CreateThread(nullptr, 0, DeliveryMain, this, 0, nullptr);
  if (!delivery_) {
    VORREL_TRACE_FAILED("CreateThread(delivery)");
    hooks_.Stop();
    EndFollowers();
    on_ = false;
    error = "无法启动同步线程";
    return false;
  }
  SetThreadPriority(delivery_, THREAD_PRIORITY_HIGHEST);
  return true;
}

void SyncSession::Stop() {
  if (!delivery_) return;
  stopAsked_ = true;
  WaitForSingleObject(delivery_, INFINITE);
  CloseHandle(delivery_);
  delivery_ = nullptr;
}

SyncCounts SyncSession::Counts() const {
  SyncCounts counts;
  counts.followers = followers_.size();
  for (const auto& f : followers_) {
    if (f->notBound) ++counts.notBound;
    if (f->closed) ++counts.closed;
    if (f->queue.FellBehind()) ++counts.fellBehind;
    if (f->ready && !f->closed && !f->queue.FellBehind()) ++counts.following;
  }
  counts.inputs = inputs_.load();
  return counts;
}

DWORD WINAPI SyncSession::DeliveryMain(void* self) {
  static_cast<SyncSession*>(self)->Deliver();
  return 0;
}

void SyncSession::Deliver() {
  HookWatch watch(hooks_);
  watch.Begin();
  // With the leader's size always: proportional clicks can be turned on
  // at any time.
  LeaderInputs inputs(leader_, true);
  SyncTranslator translator(options_, SystemPointerSettings());
  HeldInputs held;
  HookRecords records;
  InputEvents reconciled;
  FollowerCalls calls;
  SystemHeld system = ReadSystemHeld();
  held.BeginBatch();
  uint32_t seen = 0;
  uint32_t lastLeaderCheck = GetTickCount(), lastHeldCheck = lastLeaderCheck, lastWatch = lastLeaderCheck;
  SyncEnd end = SyncEnd::kNone;
  const auto publish = [&] {
    if (calls.empty()) return;
    for (auto& f : followers_) {
      if (!f->ready.load(std::memory_order_acquire)) continue;
      for (const FollowerCall& c : calls) {
        if (!f->queue.Append(c)) break;
      }
    }
    WipeVector(calls);
    generation_.fetch_add(1, std::memory_order_release);
    WakeByAddressAll(&generation_);
  };
  for (;;) {
    DWORD waitMs = kLookMs;
    uint32_t due = 0;
    if (translator.MoveDue(due)) {
      const int32_t left = Since(GetTickCount(), due);
      waitMs = left <= 0 ? 0 : std::min<DWORD>(waitMs, static_cast<DWORD>(left));
    }
    seen = hooks_.WaitForInput(seen, waitMs);
    if (stopAsked_.load()) {
      end = SyncEnd::kStopped;
      break;
    }
    records.clear();
    hooks_.Drain(records);
    inputs.BeginBatch();
    for (const HookRecord& r : records) {
      LeaderEvent e;
      if (!inputs.ToEvent(r, e)) continue;
      if (e.kind != LeaderInput::kMove) {
        ++inputs_;
        InputEvent seenInput;
        seenInput.kind = e.kind == LeaderInput::kButtonDown ? InputKind::kButtonDown
                         : e.kind == LeaderInput::kButtonUp ? InputKind::kButtonUp
                         : e.kind == LeaderInput::kKeyDown  ? InputKind::kKeyDown
                         : e.kind == LeaderInput::kKeyUp    ? InputKind::kKeyUp
                                                            : InputKind::kWheel;
        seenInput.button = e.button;
        seenInput.virtualKey = e.virtualKey;
        held.Saw(seenInput);
      }
      translator.Add(e, calls);
      WipeObject(e);
    }
    WipeVector(records);
    const uint32_t now = GetTickCount();
    translator.Tick(now, calls);
    // A release the hooks missed (a full ring, Ctrl+Alt+Del): the system's
    // state, read before the input since was taken, tells.
    if (Since(lastHeldCheck, now) >= kHeldCheckMs) {
      lastHeldCheck = now;
      reconciled.clear();
      held.Reconcile(system, now, reconciled);
      for (const InputEvent& r : reconciled) translator.Add(inputs.FromSystemState(r), calls);
      system = ReadSystemHeld();
      held.BeginBatch();
    }
    publish();
    if (Since(lastLeaderCheck, now) >= kLeaderCheckMs) {
      lastLeaderCheck = now;
      if (!IsWindow(leader_)) {
        end = SyncEnd::kLeaderClosed;
        break;
      }
    }
    if (Since(lastWatch, now) >= static_cast<int32_t>(kLookMs)) {
      lastWatch = now;
      if (const SyncEnd broken = EndOf(watch.Check()); broken != SyncEnd::kNone) {
        end = broken;
        break;
      }
    }
  }
  // What was typed up to the end still goes on; then nothing more comes.
  records.clear();
  hooks_.Stop(&records);
  inputs.BeginBatch();
  for (const HookRecord& r : records) {
    LeaderEvent e;
    if (inputs.ToEvent(r, e)) translator.Add(e, calls);
    WipeObject(e);
  }
  publish();
  WipeVector(records);
  translator.Wipe();
  inputs.Wipe();
  EndFollowers();
  end_ = end;
  on_ = false;
  if (end != SyncEnd::kStopped && ended_) ended_(end);
}

void SyncSession::EndFollowers() {
  followersStop_ = true;
  generation_.fetch_add(1, std::memory_order_release);
  WakeByAddressAll(&generation_);
  const ULONGLONG until = GetTickCount64() + kFollowersEndMs;
  for (auto& f : followers_) {
    if (!f->thread) continue;
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < until ? static_cast<DWORD>(until - now) : 0;
    if (WaitForSingleObject(f->thread, left) != WAIT_OBJECT_0) {
      leaked_ = true;  // stuck in a binding to a window that does not answer
      continue;
    }
    CloseHandle(f->thread);
    f->thread = nullptr;
    f->queue.Wipe();
  }
}

DWORD WINAPI SyncSession::FollowerMain(void* follower) {
  auto* f = static_cast<Follower*>(follower);
  f->session.Follow(*f);
  ReleaseThreadClockResources();
  return 0;
}

void SyncSession::Follow(Follower& f) {
  // Bound as a run binds, through the snapshot, which the binding's
  // questions already use.
  f.snapshot.Refresh();
  if (f.object.BindWindow(static_cast<std::intptr_t>(Handle(f.window)), 3, 2, 1) != 1) {
    f.notBound = true;
    return;
  }
  FollowerDriver driver(f.object, proportional_.load());
  f.ready.store(true, std::memory_order_release);
  FollowerCalls calls;
  uint32_t seen = generation_.load(std::memory_order_acquire);
  uint32_t lastLook = GetTickCount();
  bool lookSoon = false;
  uint32_t lookAt = 0;
  for (;;) {
    const uint32_t now = GetTickCount();
    const uint32_t nextLook = lookSoon ? lookAt : lastLook + kLookAgainMs;
    const int32_t left = Since(now, nextLook);
    if (left > 0) WaitOnAddress(&generation_, &seen, sizeof seen, static_cast<DWORD>(left));
    seen = generation_.load(std::memory_order_acquire);
    f.queue.TakeAll(calls);
    driver.SetProportional(proportional_.load());
    for (const FollowerCall& c : calls) {
      driver.Apply(c, f.snapshot.RootClientSize());
      if (TouchesWindows(c) && !lookSoon) {
        lookSoon = true;
        lookAt = GetTickCount() + kLookAfterClickMs;
      }
    }
    WipeVector(calls);
    if (followersStop_.load()) break;
    const uint32_t after = GetTickCount();
    if (Since(lookSoon ? lookAt : lastLook + kLookAgainMs, after) >= 0) {
      // One follower looks at a time: looks at 88 followers at once keep
      // the system busy (under Wine each question is a round trip to its
      // server) and hold up the next input to all of them. One whose turn
      // it is not serves its calls and tries again soon.
      std::unique_lock<std::mutex> turn(lookTurn_, std::try_to_lock);
      if (turn.owns_lock()) {
        lookSoon = false;
        lastLook = after;
        if (!f.snapshot.Refresh()) f.closed = true;
      } else {
        lookSoon = true;
        lookAt = after + kLookTurnRetryMs;
      }
    }
  }
  // Whatever is still held goes up, through the windows as they are now.
  if (!f.closed) f.snapshot.Refresh();
  driver.ReleaseAll();
  f.object.ReleaseBinding();
}

}  // namespace vorrel

#include "automation/key_state_share.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "automation/window_messages.h"

namespace vorrel {

namespace {

constexpr int kFirstSided = vk::kLShift;  // 0xA0 .. 0xA5: LShift RShift LCtrl RCtrl LAlt RAlt
constexpr int kSidedCount = 6;
constexpr int kGenericOfPair[] = {vk::kShift, vk::kControl, vk::kMenu};

// Which modifiers the objects sharing one target thread hold, and the lock
// that makes each read-change-write of that thread's key state one step.
struct ThreadRecord {
  std::mutex mutex;
  int holders[kSidedCount] = {};
};

ThreadRecord& RecordFor(WindowSystem& windows, std::uint32_t thread) {
  static std::mutex registryMutex;
  // Kept for the process's life: a record is a few bytes per target thread
  // ever driven, and a worker may hold one while another looks it up.
  static auto* registry = new std::map<std::pair<WindowSystem*, std::uint32_t>, std::unique_ptr<ThreadRecord>>;
  std::lock_guard lock(registryMutex);
  auto& slot = (*registry)[{&windows, thread}];
  if (!slot) slot = std::make_unique<ThreadRecord>();
  return *slot;
}

// The sided bit a key's down message sets: a generic key counts as its left
// side, as the left key is what a keyboard's plain Shift, Ctrl and Alt are.
unsigned DownBit(int key) {
  if (key == vk::kShift) return 1u << 0;
  if (key == vk::kControl) return 1u << 2;
  if (key == vk::kMenu) return 1u << 4;
  if (key >= kFirstSided && key < kFirstSided + kSidedCount) return 1u << (key - kFirstSided);
  return 0;
}

// The bits a key's up message clears: a generic key lifts both sides.
unsigned UpBits(int key) {
  if (key == vk::kShift) return 0x03;
  if (key == vk::kControl) return 0x0C;
  if (key == vk::kMenu) return 0x30;
  return DownBit(key);
}

}  // namespace

bool KeyStateShare::IsModifier(int virtualKey) { return DownBit(virtualKey) != 0; }

unsigned KeyStateShare::Held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void KeyStateShare::Down(WindowHandle window, int key, bool enabled) {
  const unsigned bit = DownBit(key);
  if (bit == 0) return;
  std::lock_guard lock(mutex_);
  if (held_ == 0 || window != window_) {
    // A new hold, or keys of another window: that window's thread from now.
    if (applied_ != 0 || joined_) Apply(0);
    window_ = window;
    targetThread_ = windows_.Owner(window).threadId;
    declined_ = false;
  }
  held_ |= bit;
  if (enabled && !declined_ && targetThread_ != 0) Apply(held_);
}

void KeyStateShare::Up(int key) {
  const unsigned bits = UpBits(key);
  if (bits == 0) return;
  std::lock_guard lock(mutex_);
  held_ &= ~bits;
  if (held_ == 0) declined_ = false;
  Apply(applied_ & held_);
}

void KeyStateShare::Refresh(bool enabled) {
  std::lock_guard lock(mutex_);
  if (!enabled) {
    Apply(0);
  } else if (!declined_ && targetThread_ != 0 && applied_ != held_) {
    Apply(held_);
  }
}

void KeyStateShare::Release() {
  std::lock_guard lock(mutex_);
  if (applied_ != 0) {
    // The key state can only be changed from a thread joined with the
    // target's; a caller other than the joined worker joins for the moment.
    const std::uint32_t self = windows_.CurrentThreadId();
    if (joined_ && self == joinedThread_) {
      ChangeShared(0, false);
    } else if (windows_.AttachInput(self, targetThread_, true)) {
      ChangeShared(0, true);
      windows_.AttachInput(self, targetThread_, false);
    } else {
      // Out of reach from here: this object still lets go, so the last
      // other holder's release clears what nobody holds any more.
      ThreadRecord& record = RecordFor(windows_.Underlying(), targetThread_);
      std::lock_guard threadLock(record.mutex);
      for (int i = 0; i < kSidedCount; ++i) {
        if (applied_ & (1u << i)) --record.holders[i];
      }
      applied_ = 0;
    }
  }
  Part();
}

void KeyStateShare::Forget() {
  Release();
  std::lock_guard lock(mutex_);
  held_ = 0;
  declined_ = false;
}

bool KeyStateShare::Join() {
  if (windows_.IsHung(window_)) return false;
  const std::uint32_t self = windows_.CurrentThreadId();
  if (!windows_.AttachInput(self, targetThread_, true)) return false;
  joined_ = true;
  joinedThread_ = self;
  return true;
}

void KeyStateShare::Part() {
  if (!joined_) return;
  windows_.AttachInput(joinedThread_, targetThread_, false);
  joined_ = false;
  joinedThread_ = 0;
}

void KeyStateShare::Apply(unsigned want) {
  if (want != applied_) {
    const bool joining = !joined_;
    if (joining && !Join()) {
      declined_ = true;
      return;
    }
    ChangeShared(want, joining);
  }
  if (want == 0) Part();
}

void KeyStateShare::ChangeShared(unsigned want, bool justJoined) {
  ThreadRecord& record = RecordFor(windows_.Underlying(), targetThread_);
  std::lock_guard threadLock(record.mutex);
  bool sidedBefore[kSidedCount];
  for (int i = 0; i < kSidedCount; ++i) sidedBefore[i] = record.holders[i] > 0;
  for (int i = 0; i < kSidedCount; ++i) {
    const unsigned bit = 1u << i;
    if ((want & bit) && !(applied_ & bit)) ++record.holders[i];
    if (!(want & bit) && (applied_ & bit)) --record.holders[i];
  }
  // Joining resets the key state that the joined threads share (the system
  // documents it so), so right after a join every modifier that any worker
  // holds for this thread is set again, not only the ones that changed.
  std::vector<KeyStateChange> changes;
  for (int pair = 0; pair < 3; ++pair) {
    const bool before = sidedBefore[2 * pair] || sidedBefore[2 * pair + 1];
    const bool after = record.holders[2 * pair] > 0 || record.holders[2 * pair + 1] > 0;
    if (before != after || (justJoined && after)) changes.push_back({kGenericOfPair[pair], after});
  }
  for (int i = 0; i < kSidedCount; ++i) {
    const bool after = record.holders[i] > 0;
    if (sidedBefore[i] != after || (justJoined && after)) changes.push_back({kFirstSided + i, after});
  }
  if (!changes.empty()) windows_.ChangeKeyState(changes);
  applied_ = want;
}

}  // namespace vorrel

#include "sync/sync_translator.h"

#include <cstdlib>

namespace vorrel {
namespace {

constexpr int32_t kWheelNotch = 120;
constexpr int kProcessKey = 0xE5;  // the key went to an input method
constexpr int kPacket = 0xE7;      // a character typed without a key (its unit is the scan code)

// Ticks wrap: compare by their difference.
int32_t Since(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

// The followers get Shift, Ctrl and Alt as the generic keys, as a window's
// own key messages carry them.
int GenericKey(int vk) {
  switch (vk) {
    case 0xA0:
    case 0xA1: return 0x10;
    case 0xA2:
    case 0xA3: return 0x11;
    case 0xA4:
    case 0xA5: return 0x12;
    default: return vk;
  }
}

// Space is a key to every program (games jump with it), and each window's
// own translation types the same space from it, whatever its state.
bool IsTyped(char32_t c) { return c > 0x20 && c != 0x7F && c <= 0x10FFFF; }

// The other side of a sided modifier, 0 for other keys.
int OtherSide(int vk) {
  if (vk >= 0xA0 && vk <= 0xA5) return vk ^ 1;
  return 0;
}

}  // namespace

SyncTranslator::SyncTranslator(SyncOptions options, PointerSettings settings)
    : options_(std::move(options)), settings_(settings) {}

void SyncTranslator::Add(const LeaderEvent& e, FollowerCalls& out) {
  switch (e.kind) {
    case LeaderInput::kMove: return Move(e, out);
    case LeaderInput::kButtonDown: return ButtonDown(e, out);
    case LeaderInput::kButtonUp: return ButtonUp(e, out);
    case LeaderInput::kWheel: return Wheel(e, out);
    case LeaderInput::kKeyDown: return KeyDown(e, out);
    case LeaderInput::kKeyUp: return KeyUp(e, out);
  }
}

void SyncTranslator::EmitMove(Point point, Point leaderSize, uint32_t atMs, FollowerCalls& out) {
  FollowerCall call;
  call.action = FollowerAction::kMove;
  call.point = point;
  call.leaderSize = leaderSize;
  out.push_back(call);
  anyMove_ = true;
  lastMoveMs_ = atMs;
  movePending_ = false;
}

void SyncTranslator::Move(const LeaderEvent& e, FollowerCalls& out) {
  const bool dragging = buttonSent_[0] || buttonSent_[1] || buttonSent_[2];
  if (!dragging && !e.inLeader) {
    movePending_ = false;  // the pointer left: its last place over the leader stays
    return;
  }
  if (!anyMove_ || Since(lastMoveMs_, e.timeMs) >= static_cast<int32_t>(settings_.moveIntervalMs)) {
    return EmitMove(e.point, e.leaderSize, e.timeMs, out);
  }
  movePending_ = true;
  pendingMove_.action = FollowerAction::kMove;
  pendingMove_.point = e.point;
  pendingMove_.leaderSize = e.leaderSize;
}

void SyncTranslator::Tick(uint32_t nowMs, FollowerCalls& out) {
  uint32_t due = 0;
  if (MoveDue(due) && Since(due, nowMs) >= 0) EmitMove(pendingMove_.point, pendingMove_.leaderSize, nowMs, out);
}

bool SyncTranslator::MoveDue(uint32_t& atMs) const {
  if (!movePending_) return false;
  atMs = lastMoveMs_ + settings_.moveIntervalMs;
  return true;
}

void SyncTranslator::ButtonDown(const LeaderEvent& e, FollowerCalls& out) {
  if (e.fromSystemState) return;  // held before synchronising: its release is not sent either
  movePending_ = false;           // the press carries its own point
  const auto b = static_cast<size_t>(e.button);
  FollowerCall call;
  call.button = e.button;
  call.point = e.point;
  call.leaderSize = e.leaderSize;
  if (buttonSent_[b]) {
    // The same button again: its release was missed. Let go of it first.
    call.action = FollowerAction::kButtonUp;
    out.push_back(call);
    buttonSent_[b] = false;
  }
  if (!e.inLeader) {
    click_.valid = false;
    return;
  }
  const bool secondOfDouble = click_.valid && click_.released && !click_.wasDouble && click_.button == e.button &&
                              e.takesDoubleClicks &&
                              Since(click_.downMs, e.timeMs) <= static_cast<int32_t>(settings_.doubleClickMs) &&
                              std::abs(e.point.x - click_.point.x) <= settings_.doubleClickWidth / 2 &&
                              std::abs(e.point.y - click_.point.y) <= settings_.doubleClickHeight / 2;
  call.action = FollowerAction::kButtonDown;
  call.doubleClick = secondOfDouble;
  out.push_back(call);
  buttonSent_[b] = true;
  click_ = {true, e.button, e.point, e.timeMs, false, secondOfDouble};
}

void SyncTranslator::ButtonUp(const LeaderEvent& e, FollowerCalls& out) {
  const auto b = static_cast<size_t>(e.button);
  if (!buttonSent_[b]) return;
  movePending_ = false;
  FollowerCall call;
  call.action = FollowerAction::kButtonUp;
  call.button = e.button;
  call.point = e.point;
  call.leaderSize = e.leaderSize;
  out.push_back(call);
  buttonSent_[b] = false;
  if (click_.valid && click_.button == e.button) click_.released = true;
}

void SyncTranslator::Wheel(const LeaderEvent& e, FollowerCalls& out) {
  if (!e.inLeader) {
    wheelRest_ = 0;
    return;
  }
  movePending_ = false;
  wheelRest_ += e.wheelDelta;
  const int32_t notches = wheelRest_ / kWheelNotch;
  wheelRest_ -= notches * kWheelNotch;
  if (notches == 0) return;
  FollowerCall call;
  call.action = FollowerAction::kWheel;
  call.point = e.point;
  call.leaderSize = e.leaderSize;
  call.notches = notches;
  out.push_back(call);
}

unsigned SyncTranslator::HeldModifiers() const {
  unsigned mask = 0;
  if (held_[0x12] || held_[0xA4] || held_[0xA5]) mask |= 1;
  if (held_[0x11] || held_[0xA2] || held_[0xA3]) mask |= 2;
  if (held_[0x10] || held_[0xA0] || held_[0xA1]) mask |= 4;
  if (held_[0x5B] || held_[0x5C]) mask |= 8;
  return mask;
}

bool SyncTranslator::IsLeftOut(int virtualKey) const {
  const unsigned held = HeldModifiers();
  for (const SyncHotkey& c : options_.leftOut) {
    if (c.virtualKey == virtualKey && c.modifiers == held) return true;
  }
  return false;
}

void SyncTranslator::KeyDown(const LeaderEvent& e, FollowerCalls& out) {
  const int vk = e.virtualKey;
  if (vk <= 0 || vk > 255) return;
  const unsigned held = HeldModifiers();  // before this key itself counts
  held_[vk] = true;
  if (e.fromSystemState) return;  // held before synchronising: only its state counts
  // Out of the leader only a key already passed on keeps going (its
  // repeats are not sent, its release is).
  if (!e.inLeader || vk == kProcessKey) return;
  if (sent_[vk] == Sent::kLeftOut || (sent_[vk] == Sent::kNo && IsLeftOut(vk))) {
    sent_[vk] = Sent::kLeftOut;
    return;
  }
  FollowerCall call;
  call.virtualKey = GenericKey(vk);
  const bool command = (held & (1 | 2 | 8)) != 0;
  const bool asCharacter = vk == kPacket || (IsTyped(e.character) && !command && !options_.charactersAsKeys);
  if (asCharacter) {
    if (e.character == 0) return;
    call.action = FollowerAction::kCharacter;
    call.character = e.character;
    out.push_back(call);
    sent_[vk] = Sent::kCharacter;
    return;
  }
  call.action = FollowerAction::kKeyDown;
  out.push_back(call);
  sent_[vk] = Sent::kKey;
}

void SyncTranslator::KeyUp(const LeaderEvent& e, FollowerCalls& out) {
  const int vk = e.virtualKey;
  if (vk <= 0 || vk > 255) return;
  held_[vk] = false;
  const Sent sent = sent_[vk];
  sent_[vk] = Sent::kNo;
  if (sent != Sent::kKey) return;
  // Both sides of a modifier are one key to a window: it goes up when the
  // last side does.
  if (const int other = OtherSide(vk); other != 0 && sent_[other] == Sent::kKey) return;
  FollowerCall call;
  call.action = FollowerAction::kKeyUp;
  call.virtualKey = GenericKey(vk);
  out.push_back(call);
}

bool SyncTranslator::AnythingHeld() const {
  for (bool b : buttonSent_) {
    if (b) return true;
  }
  for (Sent s : sent_) {
    if (s == Sent::kKey) return true;
  }
  return false;
}

void SyncTranslator::Wipe() {
  WipeObject(click_);
  WipeObject(pendingMove_);
  SyncTranslator fresh(options_, settings_);
  *this = std::move(fresh);
}

}  // namespace vorrel

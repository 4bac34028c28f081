#include "recorder/key_placement.h"

#include <algorithm>
#include <cstring>

#include "recorder/wipe.h"

namespace vorrel {
namespace {

// Ticks wrap: compare by their difference.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
uint32_t Later(uint32_t a, uint32_t b) { return Before(a, b) ? b : a; }

bool IsCommandKey(int vk) {
  return vk == 0x11 || vk == 0xA2 || vk == 0xA3 || vk == 0x12 || vk == 0xA4 || vk == 0xA5 || vk == 0x5B || vk == 0x5C;
}
bool IsAltOrWindows(int vk) { return vk == 0x12 || vk == 0xA4 || vk == 0xA5 || vk == 0x5B || vk == 0x5C; }
bool IsShift(int vk) { return vk == 0x10 || vk == 0xA0 || vk == 0xA1; }
constexpr int kSpace = 0x20;

bool Recordable(const FocusPlace& p) { return p.known && p.inTarget && !p.password; }

}  // namespace

KeyVerdict VerdictOf(const std::vector<FocusPlace>& places) {
  if (places.empty()) return KeyVerdict::kUncertain;
  const bool all = std::all_of(places.begin(), places.end(), Recordable);
  if (all) return KeyVerdict::kTarget;
  const bool any = std::any_of(places.begin(), places.end(), Recordable);
  const bool unknown = std::any_of(places.begin(), places.end(), [](const FocusPlace& p) { return !p.known; });
  if (any || unknown) return KeyVerdict::kUncertain;
  const bool password =
      std::any_of(places.begin(), places.end(), [](const FocusPlace& p) { return p.inTarget && p.password; });
  return password ? KeyVerdict::kPassword : KeyVerdict::kOutside;
}

bool MayMoveFocus(const InputEvent& e, bool commandHeld) {
  switch (e.kind) {
    case InputKind::kButtonDown:
    case InputKind::kButtonUp: return true;
    case InputKind::kWheel: return false;
    case InputKind::kKeyUp: return IsAltOrWindows(e.virtualKey) || e.virtualKey == kSpace;
    case InputKind::kKeyDown: break;
  }
  if (IsShift(e.virtualKey) || IsCommandKey(e.virtualKey)) return false;
  if (commandHeld || e.virtualKey == kSpace) return true;
  const char32_t c = e.character;
  const bool printable = c > 0x20 && c != 0x7F && c <= 0x10FFFF;
  return !printable;
}

void KeyPlacer::AddFocus(uint32_t stamp, FocusPlace place, bool foreground) {
  // Late changes arrive out of order: keep the timeline sorted.
  auto at =
      std::find_if(timeline_.rbegin(), timeline_.rend(), [&](const Change& c) { return !Before(stamp, c.stamp); });
  timeline_.insert(at.base(), Change{stamp, stamp, place, foreground});
}

void KeyPlacer::AddFocusBetween(uint32_t stamp, uint32_t until, FocusPlace place) {
  // Whatever window it brought to the front, it may have moved the focus
  // as a foreground change does.
  AddFocus(stamp, place, true);
  for (Change& c : timeline_) {
    if (c.stamp == stamp && c.foreground) c.until = Later(stamp, until);
  }
}

void KeyPlacer::AddLook(uint32_t stamp) {
  if (!anyLook_ || Before(look_, stamp)) look_ = stamp;
  anyLook_ = true;
}

void KeyPlacer::AddInput(uint32_t stamp, const InputEvent& e) {
  bool commandHeld = false;
  for (int vk : {0x11, 0xA2, 0xA3, 0x12, 0xA4, 0xA5, 0x5B, 0x5C}) commandHeld = commandHeld || keyDown_[vk];
  const bool needsPlace = e.kind == InputKind::kKeyDown && !e.fromSystemState;
  held_.push_back(Held{stamp, e, !needsPlace, anyMove_, lastMoveStamp_});
  if (e.virtualKey >= 0 && e.virtualKey < 256 && IsCommandKey(e.virtualKey) &&
      (e.kind == InputKind::kKeyDown || e.kind == InputKind::kKeyUp)) {
    keyDown_[e.virtualKey] = e.kind == InputKind::kKeyDown;
  }
  if (e.kind == InputKind::kButtonDown && !e.fromSystemState) presses_.push_back(Press{stamp, e.root});
  if (!e.fromSystemState && MayMoveFocus(e, commandHeld)) {
    anyMove_ = true;
    lastMoveStamp_ = stamp;
  }
}

void KeyPlacer::AddHeartbeat(uint32_t stamp) {
  if (!anyHeartbeat_ || Before(heartbeat_, stamp)) heartbeat_ = stamp;
  anyHeartbeat_ = true;
}

// A change of the focus to a window outside the target that a click on
// that window, after the key, explains.
bool KeyPlacer::MadeByLaterClick(const Change& c, uint32_t keyStamp) const {
  if (!c.place.known || c.place.inTarget || c.place.root == 0) return false;
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
    return p.root == c.place.root && Before(keyStamp, p.stamp) && !Before(c.until, p.stamp);
  });
}

// Every change made before `stamp` has arrived, and the focus has been
// looked at since.
bool KeyPlacer::KnownBefore(uint32_t stamp) const {
  return anyHeartbeat_ && Before(stamp, heartbeat_) && anyLook_ && Before(stamp, look_);
}

bool KeyPlacer::TryPlace(Held& h) {
  if (!KnownBefore(h.stamp)) return false;
  // The last input that may have moved the focus before the key: an input
  // before it, or a change of the foreground window made before it.
  bool moved = h.afterMove;
  uint32_t move = h.lastMoveStamp;
  for (const Change& c : timeline_) {
    if (!Before(c.stamp, h.stamp)) break;
    if (c.foreground) {
      move = moved ? Later(move, c.stamp) : c.stamp;
      moved = true;
    }
  }
  const uint32_t horizon = moved ? Later(h.stamp, move + settleMs_) : h.stamp;
  if (!KnownBefore(horizon)) return false;
  std::vector<FocusPlace> places;
  const Change* met = nullptr;     // the last change before the key
  const Change* before = nullptr;  // the one before that
  for (const Change& c : timeline_) {
    if (Before(c.stamp, h.stamp)) {
      before = met;
      met = &c;
    } else if (!Before(horizon, c.stamp) && !MadeByLaterClick(c, h.stamp)) {
      places.push_back(c.place);  // made at the key's tick or after it, up to the horizon
    }
  }
  places.push_back(met ? met->place : FocusPlace{});
  // A change a look found may have come after the key.
  if (met && !Before(met->until, h.stamp)) places.push_back(before ? before->place : FocusPlace{});
  InputEvent& e = h.event;
  switch (VerdictOf(places)) {
    case KeyVerdict::kTarget: e.inTarget = true; break;
    case KeyVerdict::kOutside: e.inTarget = false; break;
    case KeyVerdict::kPassword:
      e.inTarget = true;
      e.passwordBox = true;
      break;
    case KeyVerdict::kUncertain:
      e.inTarget = true;
      e.placeUncertain = true;
      break;
  }
  h.placed = true;
  return true;
}

void KeyPlacer::TakeDecided(InputEvents& out) {
  for (Held& h : held_) {
    if (!h.placed) TryPlace(h);
  }
  while (!held_.empty() && held_.front().placed) {
    out.push_back(held_.front().event);
    WipeObject(held_.front());
    held_.pop_front();
  }
  Prune();
}

void KeyPlacer::Finish(InputEvents& out) {
  TakeDecided(out);
  for (Held& h : held_) {
    if (!h.placed) {
      h.event.inTarget = true;
      h.event.placeUncertain = true;
    }
    out.push_back(h.event);
    WipeObject(h);
  }
  held_.clear();
  Prune();
}

// Keeps the changes a held key or the next key can still meet: the last two
// before the oldest held input (the last may have been found by a look and
// come after the key), and all after them.
void KeyPlacer::Prune() {
  if (timeline_.size() < 3) return;
  size_t keepFrom = timeline_.size() - 2;
  if (!held_.empty()) {
    const uint32_t oldest = held_.front().stamp;
    keepFrom = 0;
    for (size_t i = 0; i < timeline_.size(); ++i) {
      if (Before(timeline_[i].stamp, oldest)) keepFrom = i;
    }
    keepFrom = keepFrom > 0 ? keepFrom - 1 : 0;
  }
  if (keepFrom > 0) timeline_.erase(timeline_.begin(), timeline_.begin() + static_cast<std::ptrdiff_t>(keepFrom));
  // Presses matter only after a held key.
  if (held_.empty()) {
    presses_.clear();
  } else {
    const uint32_t oldest = held_.front().stamp;
    std::erase_if(presses_, [&](const Press& p) { return Before(p.stamp, oldest); });
  }
}

void KeyPlacer::Wipe() {
  for (Held& h : held_) WipeObject(h);
  held_.clear();
  for (Change& c : timeline_) WipeObject(c);
  timeline_.clear();
  presses_.clear();
  WipeObject(keyDown_);
  anyHeartbeat_ = anyMove_ = anyLook_ = false;
  heartbeat_ = lastMoveStamp_ = look_ = 0;
}

}  // namespace vorrel

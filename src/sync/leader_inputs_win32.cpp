#include "sync/leader_inputs_win32.h"

#include "recorder/focus_place_win32.h"
#include "recorder/wipe.h"

namespace vorrel {

void LeaderInputs::BeginBatch() {
  characters_.BeginBatch();
  focusAsked_ = originAsked_ = sizeAsked_ = false;
}

bool LeaderInputs::InLeader(HWND window) const { return window && (window == leader_ || IsChild(leader_, window)); }

bool LeaderInputs::FocusInLeader() {
  if (!focusAsked_) {
    focusAsked_ = true;
    GUITHREADINFO now{};
    now.cbSize = sizeof now;
    const HWND focus = GetGUIThreadInfo(0, &now) ? (now.hwndFocus ? now.hwndFocus : now.hwndActive) : nullptr;
    focusInLeader_ = focus && InTarget(leader_, focus);
  }
  return focusInLeader_;
}

Point LeaderInputs::ClientPoint(int x, int y) {
  if (!originAsked_) {
    originAsked_ = true;
    POINT p{0, 0};
    ClientToScreen(leader_, &p);
    origin_ = {p.x, p.y};
  }
  return {x - origin_.x, y - origin_.y};
}

Point LeaderInputs::LeaderSize() {
  if (!sizes_) return {};
  if (!sizeAsked_) {
    sizeAsked_ = true;
    RECT r{};
    GetClientRect(leader_, &r);
    size_ = {r.right - r.left, r.bottom - r.top};
  }
  return size_;
}

bool LeaderInputs::ToEvent(const HookRecord& r, LeaderEvent& e) {
  e = LeaderEvent{};
  e.timeMs = r.timeMs;
  if (r.kind == HookRecordKind::kKey) {
    const bool down = r.message == WM_KEYDOWN || r.message == WM_SYSKEYDOWN;
    e.kind = down ? LeaderInput::kKeyDown : LeaderInput::kKeyUp;
    e.virtualKey = static_cast<int>(r.data & 0xFF);
    e.inLeader = FocusInLeader();
    if (e.virtualKey == VK_PACKET) {
      // Typed without a key (an input method, an on-screen keyboard): the
      // scan code is the UTF-16 unit; a character outside the basic plane
      // comes as two.
      if (!down) return true;
      const auto unit = static_cast<char16_t>(r.scanCode & 0xFFFF);
      if (unit >= 0xD800 && unit < 0xDC00) {
        highSurrogate_ = unit;
        return false;
      }
      if (unit >= 0xDC00 && unit < 0xE000) {
        if (highSurrogate_ == 0) return false;
        e.character = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
      } else {
        e.character = unit;
      }
      highSurrogate_ = 0;
      return true;
    }
    if (down && e.virtualKey != VK_PROCESSKEY) e.character = characters_.Of(e.virtualKey, r.scanCode);
    characters_.Note(down ? InputKind::kKeyDown : InputKind::kKeyUp, e.virtualKey, false);
    return true;
  }
  if (r.kind != HookRecordKind::kMouse) return false;
  switch (r.message) {
    case WM_MOUSEMOVE: e.kind = LeaderInput::kMove; break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: e.kind = LeaderInput::kButtonDown; break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: e.kind = LeaderInput::kButtonUp; break;
    case WM_MOUSEWHEEL:
      e.kind = LeaderInput::kWheel;
      e.wheelDelta = static_cast<int16_t>(HIWORD(r.data));
      break;
    default: return false;  // side buttons, the sideways wheel
  }
  e.button = (r.message == WM_LBUTTONDOWN || r.message == WM_LBUTTONUP)   ? PressedButton::kLeft
             : (r.message == WM_RBUTTONDOWN || r.message == WM_RBUTTONUP) ? PressedButton::kRight
                                                                          : PressedButton::kMiddle;
  e.point = lastPoint_ = ClientPoint(r.x, r.y);
  e.leaderSize = LeaderSize();
  // A release goes on when its press did, wherever it is: it asks nothing.
  if (e.kind == LeaderInput::kButtonUp) return true;
  const HWND under = WindowFromPoint(POINT{r.x, r.y});
  e.inLeader = InLeader(under);
  if (e.kind == LeaderInput::kButtonDown && e.inLeader) {
    auto known = doubleClicks_.find(under);
    if (known == doubleClicks_.end()) {
      if (doubleClicks_.size() > 256) doubleClicks_.clear();
      known = doubleClicks_.emplace(under, (GetClassLongPtrW(under, GCL_STYLE) & CS_DBLCLKS) != 0).first;
    }
    e.takesDoubleClicks = known->second;
  }
  return true;
}

LeaderEvent LeaderInputs::FromSystemState(const InputEvent& input) {
  LeaderEvent e;
  e.fromSystemState = true;
  e.timeMs = input.timeMs;
  e.button = input.button;
  e.virtualKey = input.virtualKey;
  e.point = lastPoint_;
  e.leaderSize = LeaderSize();
  switch (input.kind) {
    case InputKind::kButtonDown: e.kind = LeaderInput::kButtonDown; break;
    case InputKind::kButtonUp: e.kind = LeaderInput::kButtonUp; break;
    case InputKind::kKeyDown: e.kind = LeaderInput::kKeyDown; break;
    case InputKind::kKeyUp: e.kind = LeaderInput::kKeyUp; break;
    case InputKind::kWheel: e.kind = LeaderInput::kWheel; break;  // never told: a turn is no state
  }
  characters_.Note(input.kind, input.virtualKey, true);
  return e;
}

void LeaderInputs::Wipe() {
  characters_.Wipe();
  highSurrogate_ = 0;
}

}  // namespace vorrel

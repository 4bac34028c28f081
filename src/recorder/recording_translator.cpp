#include "recorder/recording_translator.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/text_codec.h"
#include "recorder/wipe.h"
#include "script/action_line.h"
#include "script/key_names.h"

namespace vorrel {
namespace {

constexpr int32_t kWheelNotch = 120;

bool IsShift(int vk) { return vk == 0x10 || vk == 0xA0 || vk == 0xA1; }
bool IsCtrl(int vk) { return vk == 0x11 || vk == 0xA2 || vk == 0xA3; }
bool IsAlt(int vk) { return vk == 0x12 || vk == 0xA4 || vk == 0xA5; }
bool IsModifier(int vk) { return IsShift(vk) || IsCtrl(vk) || IsAlt(vk); }

// A character a 键盘输入字符 line can carry: printable, and not the comma,
// which would end the field.
bool IsTypedCharacter(char32_t c) { return c >= 0x20 && c != 0x7F && c != U',' && c <= 0x10FFFF; }

std::string Word(ActionKind kind) { return std::string(KindWord(kind)); }

std::string PointLine(ActionKind kind, int32_t x, int32_t y) {
  return Word(kind) + "," + std::to_string(x) + "," + std::to_string(y);
}

ActionKind ClickKind(PressedButton b) {
  switch (b) {
    case PressedButton::kLeft: return ActionKind::kLeftClick;
    case PressedButton::kRight: return ActionKind::kRightClick;
    case PressedButton::kMiddle: break;
  }
  return ActionKind::kMiddleClick;
}

// The middle button has no double-click line: two clicks stand for it.
bool HasDoubleClick(PressedButton b) { return b != PressedButton::kMiddle; }
ActionKind DoubleClickKind(PressedButton b) {
  return b == PressedButton::kLeft ? ActionKind::kLeftDoubleClick : ActionKind::kRightDoubleClick;
}

uint32_t Elapsed(uint32_t from, uint32_t to) { return to - from; }  // the tick wraps

}  // namespace

std::string NoticeText(RecordingNotice notice, uint64_t count) {
  switch (notice) {
    case RecordingNotice::kPasswordLeftOut: return "在密码框中输入的按键没有录制。";
    case RecordingNotice::kInputMethod: return "输入法输入的文字无法录制，已略过。";
    case RecordingNotice::kKeyLeftOut: return "有脚本无法表示的按键，已略过。";
    case RecordingNotice::kCharacterLeftOut: return "有脚本文件无法保存的字符，已略过。";
    case RecordingNotice::kInputLost: return "输入太快，部分操作没有录上。";
    case RecordingNotice::kPlaceUncertain:
      return "有 " + std::to_string(count) + " 个按键无法确定输入到了哪个窗口，没有录制。";
  }
  return "";
}

std::string CannotStartRecordingText(const std::string& reason) { return "无法开始录制：" + reason; }

void RecordingTranslator::Add(const InputEvent& e) {
  switch (e.kind) {
    case InputKind::kButtonDown: ButtonDown(e); break;
    case InputKind::kButtonUp: ButtonUp(e); break;
    case InputKind::kWheel: Wheel(e); break;
    case InputKind::kKeyDown:
      TrackModifier(e);
      if (!IsModifier(e.virtualKey)) KeyDown(e);
      break;
    case InputKind::kKeyUp: TrackModifier(e); break;
  }
}

WipedString RecordingTranslator::ScriptText() const {
  WipedString text;
  for (const WipedString& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void RecordingTranslator::AddLine(std::string_view line) { lines_.emplace_back(line.data(), line.size()); }
void RecordingTranslator::SetLastLine(std::string_view line) { lines_.back().assign(line.data(), line.size()); }

std::vector<RecordingNotice> RecordingTranslator::TakeNotices() { return std::exchange(newNotices_, {}); }

size_t RecordingTranslator::FinalLineCount() const {
  size_t open = lines_.size();
  if (run_ != Run::kNone && !lines_.empty()) open = lines_.size() - 1;  // may grow
  if (haveClick_) open = std::min(open, click_.lineIndex);              // may become a double click
  return open;
}

void RecordingTranslator::Wipe() {
  WipeStrings(lines_);  // the lines' memory goes back through the wiping allocator
  WipeObject(press_);
  WipeObject(click_);
  WipeObject(held_);
  *this = RecordingTranslator(options_);
}

void RecordingTranslator::Notice(RecordingNotice notice) {
  ++counts_[static_cast<int>(notice)];
  bool& seen = noticed_[static_cast<int>(notice)];
  if (seen) return;
  seen = true;
  newNotices_.push_back(notice);
}

bool RecordingTranslator::ContinuesRun(uint32_t timeMs) const {
  return anyAction_ && Elapsed(lastActionMs_, timeMs) <= options_.runBreakMs;
}

void RecordingTranslator::BeginAction(uint32_t timeMs) {
  run_ = Run::kNone;
  if (anyAction_ && options_.delays) {
    const int64_t beyondPause = static_cast<int64_t>(Elapsed(lastActionMs_, timeMs)) - options_.linePauseMs;
    const int64_t rounded = (beyondPause + 5) / 10 * 10;
    if (beyondPause > 0 && rounded > 0) AddLine(Word(ActionKind::kDelay) + "," + std::to_string(rounded) + ",毫秒");
  }
  anyAction_ = true;
  lastActionMs_ = timeMs;
}

void RecordingTranslator::ButtonDown(const InputEvent& e) {
  if (e.fromSystemState) return;  // pressed before the recording: its release is no click
  // The same button again: its release was missed. The press it ended is
  // left out, and this one counts.
  if (pressing_ && e.button == press_.button) {
    pressing_ = false;
    Notice(RecordingNotice::kInputLost);
  }
  if (pressing_) return;  // a second button while one is down: the first decides
  if (!e.inTarget) {
    haveClick_ = false;
    return;
  }
  const bool secondOfDouble = haveClick_ && click_.button == e.button && HasDoubleClick(e.button) &&
                              Elapsed(click_.downTimeMs, e.timeMs) <= options_.doubleClickMs &&
                              std::abs(e.x - click_.x) <= options_.doubleClickDistance &&
                              std::abs(e.y - click_.y) <= options_.doubleClickDistance;
  BeginAction(e.timeMs);
  pressing_ = true;
  press_ = {e.button, e.x, e.y, e.timeMs, secondOfDouble};
}

void RecordingTranslator::ButtonUp(const InputEvent& e) {
  if (!pressing_ || e.button != press_.button) return;
  pressing_ = false;
  if (e.fromSystemState) {
    // Released where the hooks did not see it: no click to write.
    haveClick_ = false;
    Notice(RecordingNotice::kInputLost);
    return;
  }
  lastActionMs_ = e.timeMs;
  const bool moved = std::abs(e.x - press_.x) > options_.dragDistance ||
                     std::abs(e.y - press_.y) > options_.dragDistance;
  if (moved && press_.button != PressedButton::kMiddle) {
    const bool left = press_.button == PressedButton::kLeft;
    AddLine(PointLine(ActionKind::kMove, press_.x, press_.y));
    AddLine(left ? Word(ActionKind::kLeftDown) + ",不松开" : Word(ActionKind::kRightDown) + ",不松开");
    AddLine(PointLine(ActionKind::kMove, e.x, e.y));
    AddLine(left ? Word(ActionKind::kLeftUp) + ",已松开" : Word(ActionKind::kRightUp) + ",已松开");
    haveClick_ = false;
    return;
  }
  if (press_.secondOfDouble && !moved) {
    lines_.resize(click_.lineIndex);  // the first click and the delay after it
    AddLine(PointLine(DoubleClickKind(press_.button), click_.x, click_.y));
    haveClick_ = false;  // a third press starts anew
    return;
  }
  AddLine(PointLine(ClickKind(press_.button), press_.x, press_.y));
  haveClick_ = true;
  click_ = {press_.button, press_.x, press_.y, press_.timeMs, lines_.size() - 1};
}

void RecordingTranslator::Wheel(const InputEvent& e) {
  if (!e.inTarget) {
    wheelRest_ = 0;
    return;
  }
  haveClick_ = false;
  wheelRest_ += e.wheelDelta;
  while (wheelRest_ >= kWheelNotch || wheelRest_ <= -kWheelNotch) {
    const bool up = wheelRest_ > 0;
    wheelRest_ += up ? -kWheelNotch : kWheelNotch;
    BeginAction(e.timeMs);
    AddLine(Word(up ? ActionKind::kWheelUp : ActionKind::kWheelDown) + ",一次");
  }
}

void RecordingTranslator::TrackModifier(const InputEvent& e) {
  if (!IsModifier(e.virtualKey) || e.virtualKey < 0 || e.virtualKey > 255) return;
  held_[e.virtualKey] = e.kind == InputKind::kKeyDown;
}

void RecordingTranslator::KeyDown(const InputEvent& e) {
  if (e.fromSystemState) return;  // a key held down before the recording: only its state counts
  if (e.placeUncertain) return Notice(RecordingNotice::kPlaceUncertain);
  if (!e.inTarget) return;
  if (e.passwordBox) return Notice(RecordingNotice::kPasswordLeftOut);
  if (e.inputMethod) return Notice(RecordingNotice::kInputMethod);
  haveClick_ = false;
  const bool ctrl = held_[0x11] || held_[0xA2] || held_[0xA3];
  const bool alt = held_[0x12] || held_[0xA4] || held_[0xA5];
  const bool shift = held_[0x10] || held_[0xA0] || held_[0xA1];
  const bool typed = IsTypedCharacter(e.character);
  if (ctrl || alt || (shift && !typed)) return Combination(e);
  if (typed) return TypeCharacter(e);
  const std::string name = KeyNameFromCode(e.virtualKey);
  if (name.empty()) return Notice(RecordingNotice::kKeyLeftOut);
  PressKey(e, name);
}

// The character goes straight into its line, which is the only place the
// typed text is kept.
void RecordingTranslator::TypeCharacter(const InputEvent& e) {
  std::string utf8;
  AppendUtf8(utf8, e.character);
  std::string cp936;
  const bool encodable = TryUtf8ToCp936(utf8, cp936);
  WipeString(cp936);
  if (!encodable) {
    WipeString(utf8);
    return Notice(RecordingNotice::kCharacterLeftOut);
  }
  if (run_ == Run::kText && ContinuesRun(e.timeMs)) {
    lastActionMs_ = e.timeMs;
    lines_.back().append(utf8);
  } else {
    BeginAction(e.timeMs);
    run_ = Run::kText;
    AddLine(Word(ActionKind::kTypeCharacters) + ",");
    lines_.back().append(utf8);
  }
  WipeString(utf8);
}

void RecordingTranslator::PressKey(const InputEvent& e, const std::string& name) {
  const auto line = [&] { return Word(ActionKind::kKeyPress) + "," + name + "," + std::to_string(runCount_); };
  if (run_ == Run::kKey && runKey_ == e.virtualKey && ContinuesRun(e.timeMs)) {
    lastActionMs_ = e.timeMs;
    ++runCount_;
    SetLastLine(line());
    return;
  }
  BeginAction(e.timeMs);
  run_ = Run::kKey;
  runKey_ = e.virtualKey;
  runCount_ = 1;
  AddLine(line());
}

void RecordingTranslator::Combination(const InputEvent& e) {
  std::string field;
  int parts = 0;
  const auto add = [&](bool held, const char* name) {
    if (!held) return;
    field += name;
    ++parts;
  };
  add(held_[0x11] || held_[0xA2] || held_[0xA3], "Ctrl键");
  add(held_[0x12] || held_[0xA4] || held_[0xA5], "Alt键");
  add(held_[0x10] || held_[0xA0] || held_[0xA1], "Shift键");
  const std::string key = KeyNameFromCode(e.virtualKey);
  // A combination line holds at most two modifiers, and its key must end
  // in 键 to be cut out again.
  if (key.empty() || parts > 2 || key.size() < 3 || key.compare(key.size() - 3, 3, "键") != 0) {
    return Notice(RecordingNotice::kKeyLeftOut);
  }
  BeginAction(e.timeMs);
  AddLine(Word(ActionKind::kKeyCombination) + "," + field + key);
}

}  // namespace vorrel

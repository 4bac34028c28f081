#include "ui/hotkeys/hotkey_boxes.h"

namespace vorrel {

std::string_view HotkeyActionName(HotkeyBox box) {
  switch (box) {
    case HotkeyBox::kStart: return "开始";
    case HotkeyBox::kPause: return "暂停";
    case HotkeyBox::kResume: return "恢复";
    case HotkeyBox::kExit: return "退出";
  }
  return "";
}

std::string NeedsModifierNote(const std::string& combination) {
  return combination + " 是打字要用的键，不能作热键：请加上 Ctrl 或 Alt，或者用 F1–F24、Pause、ScrollLock";
}

std::string UsedByBoxNote(const std::string& combination, HotkeyBox other) {
  return combination + " 已用于" + std::string(HotkeyActionName(other));
}

std::string HotkeySetUpLogLine(HotkeyBox box, const HotkeySetUpOutcome& outcome) {
  const std::string owner = std::string(HotkeyActionName(box)) + "的热键" + outcome.combination;
  switch (outcome.kind) {
    case HotkeySetUpOutcome::kTakenElsewhere: return owner + "被其他程序占用，没有注册";
    case HotkeySetUpOutcome::kUsedByBox: return owner + "已用于" + std::string(HotkeyActionName(outcome.other));
    case HotkeySetUpOutcome::kNeedsModifier: return owner + "是打字要用的键，已清除";
    case HotkeySetUpOutcome::kRegistered:
    case HotkeySetUpOutcome::kNone: return {};
  }
  return {};
}

int HotkeyIdAllocator::Next() {
  if (next_ > kLastUsableId) return 0;
  return next_++;
}

int HotkeyBoxes::Register(int modifiers, int keyCode) {
  const int id = ids_.Next();
  if (id == 0) return 0;
  return port_.Register(id, modifiers, keyCode) ? id : 0;
}

void HotkeyBoxes::Unregister(HotkeyRecord& record) {
  if (record.live) port_.Unregister(record.id);
  record.live = false;
}

int HotkeyBoxes::IdOf(HotkeyBox box) const {
  const auto& record = records_[Index(box)];
  return record ? record->id : 0;
}

std::string HotkeyBoxes::Shown(const HotkeyRecord& record) {
  if (record.id == 0 && record.text != kNoHotkeyText) return record.text + kHotkeyRefusedSuffix;
  return record.text;
}

std::string HotkeyBoxes::RecordTextOr(HotkeyBox box, std::string fallback) const {
  const auto& record = records_[Index(box)];
  if (record && !record->text.empty() && record->text != kNoHotkeyText) return Shown(*record);
  return fallback;
}

std::optional<HotkeyBox> HotkeyBoxes::HolderOf(HotkeyBox box, int modifiers, int keyCode) const {
  for (size_t i = 0; i < records_.size(); ++i) {
    const auto& other = records_[i];
    if (i == Index(box) || !other || other->text == kNoHotkeyText) continue;
    if (other->modifiers == modifiers && other->keyCode == keyCode) return static_cast<HotkeyBox>(i);
  }
  return std::nullopt;
}

HotkeySetUpOutcome HotkeyBoxes::SetUp(HotkeyBox box, std::string_view text) {
  auto& record = records_[Index(box)];
  if (record) Unregister(*record);
  record.reset();
  texts_[Index(box)] = kNoHotkeyText;
  const HotkeyCombination c = ParseHotkeyText(text);
  if (c.keyCode == 0) return {HotkeySetUpOutcome::kNone};
  // Written as the boxes write it, so "Shift + Ctrl + A" reads "Ctrl + Shift + A".
  std::string combination = FormatHotkeyText(c.modifiers, c.keyCode);
  if (!HotkeyAllowed(c.modifiers, c.keyCode)) return {HotkeySetUpOutcome::kNeedsModifier, std::move(combination)};
  if (const auto holder = HolderOf(box, c.modifiers, c.keyCode)) {
    return {HotkeySetUpOutcome::kUsedByBox, std::move(combination), *holder};
  }
  const int id = released_ ? 0 : Register(c.modifiers, c.keyCode);
  record = HotkeyRecord{c.keyCode, c.modifiers, combination, id, id != 0};
  texts_[Index(box)] = Shown(*record);
  return {id != 0 ? HotkeySetUpOutcome::kRegistered : HotkeySetUpOutcome::kTakenElsewhere, std::move(combination)};
}

HotkeyKeyOutcome HotkeyBoxes::KeyDown(HotkeyBox box, int keyCode) {
  const int modifier = HotkeyModifierOfKey(keyCode);
  held_ |= modifier;
  const int modifiers = held_;
  const std::string prefix = HotkeyPrefix(modifiers);
  const std::string name = HotkeyNameFromCode(keyCode);
  if (modifier != 0 || name.empty()) {
    // A key without a name and no modifier held: the box still holds its
    // hotkey, and must not show "无" (which a close would then save).
    texts_[Index(box)] = prefix.empty() ? RecordTextOr(box, kNoHotkeyText) : prefix;
    return {};
  }
  const bool clears = keyCode == kVkBackspace || keyCode == kVkWin;
  if (!clears) {
    // Refused before anything changes: the box shows the hotkey it keeps,
    // and the modifiers still held go on counting until they are let go.
    std::string refusal;
    if (!HotkeyAllowed(modifiers, keyCode)) {
      refusal = NeedsModifierNote(prefix + name);
    } else if (const auto holder = HolderOf(box, modifiers, keyCode)) {
      refusal = UsedByBoxNote(prefix + name, *holder);
    }
    if (!refusal.empty()) {
      texts_[Index(box)] = RecordTextOr(box, kNoHotkeyText);
      return {false, std::move(refusal)};
    }
  }
  held_ = 0;
  auto& record = records_[Index(box)];
  if (record) Unregister(*record);
  if (clears) {
    record = HotkeyRecord{keyCode, modifiers, kNoHotkeyText, 0, false};
  } else {
    const int id = released_ ? 0 : Register(modifiers, keyCode);
    record = HotkeyRecord{keyCode, modifiers, prefix + name, id, id != 0};
  }
  texts_[Index(box)] = Shown(*record);
  return {true};
}

void HotkeyBoxes::KeyUp(HotkeyBox box, int keyCode) {
  held_ &= ~HotkeyModifierOfKey(keyCode);
  const std::string prefix = HotkeyPrefix(held_);
  texts_[Index(box)] = RecordTextOr(box, prefix.empty() ? std::string(kNoHotkeyText) : prefix);
}

void HotkeyBoxes::FocusLost(HotkeyBox box) {
  // Modifier keys released outside the boxes are never seen here; a flag
  // left set would silently add its modifier to the next key pressed.
  held_ = 0;
  texts_[Index(box)] = RecordTextOr(box, kNoHotkeyText);
  ResumeAll();
}

void HotkeyBoxes::FocusGained(HotkeyBox) { RestAll(); }

void HotkeyBoxes::Release() {
  released_ = true;
  RestAll();
}

void HotkeyBoxes::RestAll() {
  for (auto& record : records_) {
    if (record) Unregister(*record);
  }
}

void HotkeyBoxes::ResumeAll() {
  if (released_) return;
  bool changed = false;
  for (size_t i = 0; i < records_.size(); ++i) {
    auto& record = records_[i];
    if (!record || record->live || record->text == kNoHotkeyText) continue;
    // A resting hotkey takes its own id again; a refused one a fresh id.
    if (record->id == 0) record->id = ids_.Next();
    record->live = record->id != 0 && port_.Register(record->id, record->modifiers, record->keyCode);
    if (!record->live) record->id = 0;
    if (IsUnfinished(texts_[i])) continue;
    const std::string shown = Shown(*record);
    changed = changed || shown != texts_[i];
    texts_[i] = shown;
  }
  if (changed && textsChanged_) textsChanged_();
}

bool HotkeyBoxes::IsUnfinished(const std::string& text) {
  return text.size() >= 3 && text.compare(text.size() - 3, 3, " + ") == 0;
}

std::string HotkeyBoxes::SettledText(HotkeyBox box) const {
  const auto& record = records_[Index(box)];
  if (record && !record->text.empty()) return record->text;
  return kNoHotkeyText;
}

}  // namespace vorrel

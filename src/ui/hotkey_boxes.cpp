#include "ui/hotkey_boxes.h"

namespace vorrel {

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

void HotkeyBoxes::SetUp(HotkeyBox box, std::string_view text) {
  auto& record = records_[Index(box)];
  if (record) Unregister(*record);
  record.reset();
  const HotkeyCombination c = ParseHotkeyText(text);
  if (c.keyCode == 0) {
    texts_[Index(box)] = kNoHotkeyText;
    return;
  }
  const int id = released_ ? 0 : Register(c.modifiers, c.keyCode);
  // Shown as the boxes write it, so "Shift + Ctrl + A" reads "Ctrl + Shift + A".
  record = HotkeyRecord{c.keyCode, c.modifiers, FormatHotkeyText(c.modifiers, c.keyCode), id, id != 0};
  texts_[Index(box)] = Shown(*record);
}

bool HotkeyBoxes::KeyDown(HotkeyBox box, int keyCode) {
  const int modifier = HotkeyModifierOfKey(keyCode);
  held_ |= modifier;
  const int modifiers = held_;
  const std::string prefix = HotkeyPrefix(modifiers);
  const std::string name = HotkeyNameFromCode(keyCode);
  if (modifier != 0 || name.empty()) {
    // A key without a name and no modifier held: the box still holds its
    // hotkey, and must not show "无" (which a close would then save).
    texts_[Index(box)] = prefix.empty() ? RecordTextOr(box, kNoHotkeyText) : prefix;
    return false;
  }
  held_ = 0;
  auto& record = records_[Index(box)];
  if (record) Unregister(*record);
  if (keyCode == kVkBackspace || keyCode == kVkWin) {
    record = HotkeyRecord{keyCode, modifiers, kNoHotkeyText, 0, false};
  } else {
    const int id = released_ ? 0 : Register(modifiers, keyCode);
    record = HotkeyRecord{keyCode, modifiers, prefix + name, id, id != 0};
  }
  texts_[Index(box)] = Shown(*record);
  return true;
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

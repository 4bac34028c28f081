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

int HotkeyBoxes::IdOf(HotkeyBox box) const {
  const auto& record = records_[Index(box)];
  return record ? record->id : 0;
}

std::string HotkeyBoxes::RecordTextOr(HotkeyBox box, std::string fallback) const {
  const auto& record = records_[Index(box)];
  if (record && !record->text.empty() && record->text != kNoHotkeyText) return record->text;
  return fallback;
}

void HotkeyBoxes::SetUp(HotkeyBox box, std::string_view text) {
  auto& record = records_[Index(box)];
  if (record && record->id != 0) port_.Unregister(record->id);
  record.reset();
  const HotkeyCombination c = ParseHotkeyText(text);
  if (c.keyCode == 0) {
    texts_[Index(box)] = kNoHotkeyText;
    return;
  }
  const int id = Register(c.modifiers, c.keyCode);
  // Shown as the boxes write it, so "Shift + Ctrl + A" reads "Ctrl + Shift + A".
  const std::string shown = id != 0 ? FormatHotkeyText(c.modifiers, c.keyCode) : kNoHotkeyText;
  record = HotkeyRecord{c.keyCode, c.modifiers, shown, id};
  texts_[Index(box)] = shown;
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
  if (record && record->id != 0) port_.Unregister(record->id);
  std::string shown = kNoHotkeyText;
  int id = 0;
  if (keyCode != kVkBackspace && keyCode != kVkWin) {
    id = Register(modifiers, keyCode);
    if (id != 0) shown = prefix + name;
  }
  record = HotkeyRecord{keyCode, modifiers, shown, id};
  texts_[Index(box)] = shown;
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
  texts_[Index(box)] = SettledText(box);
}

bool HotkeyBoxes::IsUnfinished(const std::string& text) {
  return text.size() >= 3 && text.compare(text.size() - 3, 3, " + ") == 0;
}

std::string HotkeyBoxes::SettledText(HotkeyBox box) const {
  const std::string& text = texts_[Index(box)];
  return IsUnfinished(text) ? RecordTextOr(box, kNoHotkeyText) : text;
}

}  // namespace vorrel

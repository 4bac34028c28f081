// Hotkey texts come back from the settings file, where anyone may have
// edited them, and key events come from the boxes. Whatever arrives: a
// text that reads as a hotkey is written back the same way, the boxes
// always show something, no box holds a typing key alone or a combination
// another box holds, and what they keep for the settings file loads back
// into the same hotkey.
//
// Input: a NUL-separated text for each of the four boxes, then the events,
// two bytes each: what happened (key down, key up, focus lost, and in which
// box) and the key's code.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "ui/hotkeys/hotkey_boxes.h"
#include "ui/hotkeys/hotkey_settings.h"
#include "ui/hotkeys/hotkey_text.h"
#include "fuzz_input.h"

namespace {

using vorrel::fuzzing::Take;

// The system's table: it refuses a combination already registered, and
// any key whose code the input marks as taken by another program.
class Port : public vorrel::HotkeyPort {
 public:
  int takenKey = -1;
  bool Register(int id, int modifiers, int keyCode) override {
    if (id <= 0 || keyCode == takenKey) return false;
    for (const auto& [m, k, i] : live_) {
      if (m == modifiers && k == keyCode) return false;
      if (i == id) __builtin_trap();  // an id handed out twice
    }
    live_.insert({modifiers, keyCode, id});
    return true;
  }
  void Unregister(int id) override {
    for (auto it = live_.begin(); it != live_.end(); ++it) {
      if (std::get<2>(*it) == id) {
        live_.erase(it);
        return;
      }
    }
  }
  size_t Live() const { return live_.size(); }

 private:
  std::set<std::tuple<int, int, int>> live_;
};

void CheckText(std::string_view text) {
  const vorrel::HotkeyCombination c = vorrel::ParseHotkeyText(text);
  if (c.keyCode == 0) {
    if (c.modifiers != 0) __builtin_trap();  // no key, no hotkey at all
    return;
  }
  if (vorrel::HotkeyNameFromCode(c.keyCode).empty()) __builtin_trap();
  const std::string again = vorrel::FormatHotkeyText(c.modifiers, c.keyCode);
  const vorrel::HotkeyCombination back = vorrel::ParseHotkeyText(again);
  if (back.keyCode != c.keyCode || back.modifiers != c.modifiers) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vorrel::HotkeyBox;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view texts[vorrel::kHotkeyBoxCount];
  for (std::string_view& t : texts) t = Take(rest);

  vorrel::HotkeyCodeFromName(texts[0]);
  for (std::string_view t : texts) CheckText(t);

  Port port;
  port.takenKey = rest.empty() ? -1 : static_cast<std::uint8_t>(rest[0]);
  vorrel::HotkeyBoxes boxes(port);
  for (int b = 0; b < vorrel::kHotkeyBoxCount; ++b) boxes.SetUp(static_cast<HotkeyBox>(b), texts[b]);
  for (size_t i = 1; i + 1 < rest.size(); i += 2) {
    const auto what = static_cast<std::uint8_t>(rest[i]);
    const HotkeyBox box = static_cast<HotkeyBox>(what % vorrel::kHotkeyBoxCount);
    const int key = static_cast<std::uint8_t>(rest[i + 1]) | ((what & 0x80) ? 0x100 : 0);
    switch ((what >> 2) % 3) {
      case 0: boxes.KeyDown(box, key); break;
      case 1: boxes.KeyUp(box, key); break;
      default: boxes.FocusLost(box); break;
    }
  }

  size_t registered = 0;
  std::set<std::tuple<int, int>> held;
  for (int b = 0; b < vorrel::kHotkeyBoxCount; ++b) {
    const HotkeyBox box = static_cast<HotkeyBox>(b);
    if (boxes.Text(box).empty()) __builtin_trap();  // a box always shows something
    if (vorrel::HotkeyTextForms(boxes.Text(box)).front() != boxes.Text(box)) __builtin_trap();
    // No box holds a typing key alone, and no two boxes one combination.
    if (const auto& r = boxes.Record(box); r && r->text != vorrel::kNoHotkeyText) {
      if (!vorrel::HotkeyAllowed(r->modifiers, r->keyCode)) __builtin_trap();
      if (!held.insert({r->modifiers, r->keyCode}).second) __builtin_trap();
    }
    const std::string settled = boxes.SettledText(box);
    // What is saved loads back: "无" or the hotkey the box holds.
    if (!vorrel::IsUsableHotkeyText(settled)) __builtin_trap();
    const auto& record = boxes.Record(box);
    if (boxes.IdOf(box) != 0) {
      ++registered;
      if (!record || !boxes.IsOurs(boxes.IdOf(box))) __builtin_trap();
      const vorrel::HotkeyCombination c = vorrel::ParseHotkeyText(settled);
      if (c.keyCode != record->keyCode || c.modifiers != record->modifiers) __builtin_trap();
    }
  }
  // Every registration the boxes hold is one the system holds, no more.
  if (registered != port.Live()) __builtin_trap();
  return 0;
}

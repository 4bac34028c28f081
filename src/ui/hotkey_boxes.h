// The four hotkey boxes as a state machine: what a box shows and which
// combination it holds registered, driven by key-down, key-up and focus-loss
// events. The system's registration is reached through HotkeyPort, so the
// same steps run in the program and in the native tests.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ui/hotkey_text.h"

namespace vorrel {

// The boxes in the order of the settings file: start, pause, resume, exit.
enum class HotkeyBox { kStart = 0, kPause = 1, kResume = 2, kExit = 3 };
inline constexpr int kHotkeyBoxCount = 4;

// Registration ids: handed out from 33001, one per attempt, never reused
// while the program runs. The system accepts ids up to 0xBFFF; past it every
// further attempt gets 0 and fails.
class HotkeyIdAllocator {
 public:
  static constexpr int kFirstId = 33001;
  static constexpr int kLastUsableId = 0xBFFF;

  // 0 when the range is used up.
  int Next();
  // Whether `id` has been handed out (a hotkey notification of ours).
  bool WasIssued(int id) const { return id >= kFirstId && id < next_; }

 private:
  int next_ = kFirstId;
};

// The system's global hotkey table.
class HotkeyPort {
 public:
  virtual ~HotkeyPort() = default;
  virtual bool Register(int id, int modifiers, int keyCode) = 0;
  virtual void Unregister(int id) = 0;
};

struct HotkeyRecord {
  int keyCode = 0;
  int modifiers = 0;
  std::string text;
  int id = 0;  // 0: holds no registration
};

class HotkeyBoxes {
 public:
  explicit HotkeyBoxes(HotkeyPort& port) : port_(port) {}
  HotkeyBoxes(const HotkeyBoxes&) = delete;
  HotkeyBoxes& operator=(const HotkeyBoxes&) = delete;

  // Reads a loaded text into the box and registers it; a text that holds no
  // hotkey, or one the system refuses, leaves the box at "无".
  void SetUp(HotkeyBox box, std::string_view text);

  // A key (normal or system) went down in the box. Returns true when a
  // combination was completed: the box must then lose the keyboard focus.
  bool KeyDown(HotkeyBox box, int keyCode);
  void KeyUp(HotkeyBox box, int keyCode);
  void FocusLost(HotkeyBox box);

  // The text the box shows.
  const std::string& Text(HotkeyBox box) const { return texts_[Index(box)]; }
  // The text to keep in the settings file: what the box shows, except that
  // an unfinished prefix (only modifiers pressed) gives way to the hotkey the
  // box holds, as it does when the box loses the focus.
  std::string SettledText(HotkeyBox box) const;
  // The registration id of the box; 0 when it holds none.
  int IdOf(HotkeyBox box) const;
  const std::optional<HotkeyRecord>& Record(HotkeyBox box) const { return records_[Index(box)]; }
  // Whether a hotkey notification with this id comes from these boxes.
  bool IsOurs(int id) const { return ids_.WasIssued(id); }
  // The modifier set held down in the boxes now.
  int HeldModifiers() const { return held_; }

 private:
  static size_t Index(HotkeyBox box) { return static_cast<size_t>(box); }
  // Registers a combination under a fresh id; the id, or 0 on failure.
  int Register(int modifiers, int keyCode);
  // The record's text when it holds one worth showing, else `fallback`.
  std::string RecordTextOr(HotkeyBox box, std::string fallback) const;
  static bool IsUnfinished(const std::string& text);

  HotkeyPort& port_;
  HotkeyIdAllocator ids_;
  int held_ = 0;  // shared by all boxes, as one keyboard serves them all
  std::array<std::string, kHotkeyBoxCount> texts_{kNoHotkeyText, kNoHotkeyText, kNoHotkeyText, kNoHotkeyText};
  std::array<std::optional<HotkeyRecord>, kHotkeyBoxCount> records_;
};

}  // namespace vorrel

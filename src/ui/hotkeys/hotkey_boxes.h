// The four hotkey boxes as a state machine: what a box shows and which
// combination it holds registered, driven by key-down, key-up and focus-loss
// events. The system's registration is reached through HotkeyPort, so the
// same steps run in the program and in the native tests.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/hotkeys/hotkey_text.h"

namespace vorrel {

// The boxes in the order of the settings file: start, pause, resume, exit.
enum class HotkeyBox { kStart = 0, kPause = 1, kResume = 2, kExit = 3 };
inline constexpr int kHotkeyBoxCount = 4;

// The action of a box as its button names it: "开始", "暂停", "恢复", "退出".
std::string_view HotkeyActionName(HotkeyBox box);

// What a key pressed in a box did.
struct HotkeyKeyOutcome {
  // A combination was taken: the box must lose the keyboard focus.
  bool completed = false;
  // Why the combination was not taken, to say beside the box; the box
  // keeps the hotkey it had. Empty when nothing was refused.
  std::string refusal = {};
};

// What a text loaded into a box at start came to.
struct HotkeySetUpOutcome {
  enum Kind {
    kRegistered,
    kNone,            // "无", or no hotkey text
    kTakenElsewhere,  // another program holds it: kept, tried again later
    kUsedByBox,       // another of the boxes holds it: the box is left at "无"
    kNeedsModifier,   // a typing key alone: the box is left at "无"
  } kind = kNone;
  std::string combination = {};        // as the boxes write it; empty for kNone
  HotkeyBox other = HotkeyBox::kStart;  // for kUsedByBox
};

// The refusal of a typing key alone, said beside the box.
std::string NeedsModifierNote(const std::string& combination);
// The refusal of a combination another box holds: "Alt + S 已用于开始".
std::string UsedByBoxNote(const std::string& combination, HotkeyBox other);
// The log line of a box whose loaded text was not registered; empty for
// kRegistered and kNone. Another program is named only when it holds it.
std::string HotkeySetUpLogLine(HotkeyBox box, const HotkeySetUpOutcome& outcome);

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

// What a box shows after its combination when the system refused it
// (another program holds it). The box keeps the combination: it is saved
// as it is and tried again at the next start.
inline constexpr const char* kHotkeyRefusedSuffix = " 被占用";

struct HotkeyRecord {
  int keyCode = 0;
  int modifiers = 0;
  std::string text;  // the combination's text; "无" for a cleared box
  int id = 0;        // 0: holds no registration (cleared, or refused)
  // Registered with the system right now; false while the registrations
  // rest (a hotkey box has the focus, the program is ending).
  bool live = false;
};

class HotkeyBoxes {
 public:
  explicit HotkeyBoxes(HotkeyPort& port) : port_(port) {}
  HotkeyBoxes(const HotkeyBoxes&) = delete;
  HotkeyBoxes& operator=(const HotkeyBoxes&) = delete;

  // Reads a loaded text into the box and registers it. A text that holds
  // no hotkey, a typing key alone and a combination an earlier box holds
  // leave the box at "无"; one another program holds is kept, marked.
  HotkeySetUpOutcome SetUp(HotkeyBox box, std::string_view text);

  // A key (normal or system) went down in the box. A typing key without
  // Ctrl or Alt, and a combination another box holds, are refused: the box
  // keeps its hotkey and the outcome says why.
  HotkeyKeyOutcome KeyDown(HotkeyBox box, int keyCode);
  void KeyUp(HotkeyBox box, int keyCode);
  void FocusLost(HotkeyBox box);
  // A box took the keyboard focus: every hotkey rests (is unregistered) so
  // that pressing a combination in the box only assigns it, until the box
  // loses the focus again, when each is registered again (a combination
  // refused before is tried once more).
  void FocusGained(HotkeyBox box);
  // The program is ending: every hotkey is unregistered for good; the boxes
  // keep their texts for the settings file.
  void Release();
  // Told when a box's text changed without an event in that box (a hotkey
  // registered again, or refused, as another box lost the focus).
  void SetTextsChanged(std::function<void()> changed) { textsChanged_ = std::move(changed); }

  // The text the box shows.
  const std::string& Text(HotkeyBox box) const { return texts_[Index(box)]; }
  // The text to keep in the settings file: the combination the box holds
  // (registered or refused), or "无"; an unfinished prefix (only modifiers
  // pressed) gives way to it, as it does when the box loses the focus.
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
  // What the record shows when the box is settled: its text, marked when
  // the system refused the combination.
  static std::string Shown(const HotkeyRecord& record);
  // The record's shown text when it holds one worth showing, else `fallback`.
  std::string RecordTextOr(HotkeyBox box, std::string fallback) const;
  void Unregister(HotkeyRecord& record);
  // The other box whose record holds the combination, if any.
  std::optional<HotkeyBox> HolderOf(HotkeyBox box, int modifiers, int keyCode) const;
  void RestAll();
  void ResumeAll();
  static bool IsUnfinished(const std::string& text);

  HotkeyPort& port_;
  HotkeyIdAllocator ids_;
  int held_ = 0;  // shared by all boxes, as one keyboard serves them all
  bool released_ = false;
  std::function<void()> textsChanged_;
  std::array<std::string, kHotkeyBoxCount> texts_{kNoHotkeyText, kNoHotkeyText, kNoHotkeyText, kNoHotkeyText};
  std::array<std::optional<HotkeyRecord>, kHotkeyBoxCount> records_;
};

}  // namespace vorrel

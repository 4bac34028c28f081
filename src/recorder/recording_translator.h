// Turns real input recorded in one target window into script lines, the same
// lines the editors write: clicks and double clicks at client points, drags
// as move / hold / move / release, one line per wheel notch, typed
// characters merged into one line, key combinations, single keys with their
// repeats counted, and the time between actions as delays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recorder/input_event.h"
#include "recorder/wipe.h"

namespace vorrel {

struct RecordingOptions {
  bool delays = true;             // write the time between actions as 延时 lines
  int linePauseMs = 50;           // the pause a run makes after every line anyway
  uint32_t doubleClickMs = 500;   // the system's double-click time
  int doubleClickDistance = 2;    // the second press lies this close to the first (each axis)
  int dragDistance = 4;           // farther apart than this, a press and release make a drag
  // A pause longer than this ends a run of typed characters or of one
  // repeated key: what follows starts a new line, after its delay.
  uint32_t runBreakMs = 1000;
};

// Things the recorder tells the user once per recording.
enum class RecordingNotice : uint8_t {
  kPasswordLeftOut,   // keys typed into a password box are not recorded
  kInputMethod,       // text composed by an input method cannot be recorded
  kKeyLeftOut,        // a key or combination that no line can express
  kCharacterLeftOut,  // a character that a saved script cannot hold
  kInputLost,         // input came faster than it was taken and some was lost
  kPlaceUncertain,    // keys whose window is not known for certain are not recorded
};
constexpr int kRecordingNoticeCount = 6;

// The notice as the recorder window shows it, and as the runner writes it;
// `count` is how often it happened (only kPlaceUncertain says it).
std::string NoticeText(RecordingNotice notice, uint64_t count = 1);
// What both say when a recording cannot start.
std::string CannotStartRecordingText(const std::string& reason);

class RecordingTranslator {
 public:
  explicit RecordingTranslator(RecordingOptions options = {}) : options_(options) {}

  void Add(const InputEvent& event);
  // Input was lost between the hooks and the translator.
  void NoteLostInput() { Notice(RecordingNotice::kInputLost); }

  // The lines so far. The last line may still grow (more characters, a
  // higher count) or turn into a double click.
  const WipedLines& Lines() const { return lines_; }
  // How many of the first lines can no longer change.
  size_t FinalLineCount() const;
  // The lines as a script: each followed by CR LF.
  WipedString ScriptText() const;
  // Notices met since the last call, each at most once per recording.
  std::vector<RecordingNotice> TakeNotices();
  // How often `notice` happened in this recording.
  uint64_t NoticeCount(RecordingNotice notice) const { return counts_[static_cast<int>(notice)]; }
  // Overwrites everything recorded, the lines included, and starts afresh.
  void Wipe();

 private:
  enum class Run : uint8_t { kNone, kText, kKey };
  struct Press {
    PressedButton button;
    int32_t x, y;
    uint32_t timeMs;
    bool secondOfDouble;
  };
  struct Click {
    PressedButton button;
    int32_t x, y;
    uint32_t downTimeMs;
    size_t lineIndex;  // where the click's line is; only a delay follows it
  };

  void ButtonDown(const InputEvent& e);
  void ButtonUp(const InputEvent& e);
  void Wheel(const InputEvent& e);
  void KeyDown(const InputEvent& e);
  void TrackModifier(const InputEvent& e);

  // The time since the last action; true when it is short enough for the
  // open run to go on.
  bool ContinuesRun(uint32_t timeMs) const;
  // Starts a new action at `timeMs`: ends the open run and writes the delay
  // since the previous action.
  void BeginAction(uint32_t timeMs);
  void TypeCharacter(const InputEvent& e);
  void PressKey(const InputEvent& e, const std::string& name);
  void Combination(const InputEvent& e);
  void Notice(RecordingNotice notice);

  RecordingOptions options_;
  void AddLine(std::string_view line);
  void SetLastLine(std::string_view line);

  WipedLines lines_;
  bool anyAction_ = false;
  uint32_t lastActionMs_ = 0;
  Run run_ = Run::kNone;
  int runKey_ = 0;
  int runCount_ = 0;
  bool pressing_ = false;
  Press press_{};
  bool haveClick_ = false;
  Click click_{};
  int32_t wheelRest_ = 0;
  bool held_[256] = {};  // modifier keys held down, by virtual key
  bool noticed_[kRecordingNoticeCount] = {};
  uint64_t counts_[kRecordingNoticeCount] = {};
  std::vector<RecordingNotice> newNotices_;
};

}  // namespace vorrel

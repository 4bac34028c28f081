// One recording into one target window: the hooks, and the translation of
// what they queued into script lines. The owner calls Poll() now and then
// (every few tens of milliseconds) on one thread; nothing here touches a
// control.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "recorder/input_hooks_win32.h"
#include "recorder/recording_translator.h"

namespace vorrel {

// The options of a recording with the system's double-click time and
// distances; `linePauseMs` is the pause a run makes after every line.
RecordingOptions SystemRecordingOptions(bool delays, int linePauseMs);

class RecordingSession {
 public:
  RecordingSession(HWND target, RecordingOptions options) : target_(target), translator_(options) {}

  bool Start(std::string& error) { return hooks_.Start(error); }
  void Stop() { hooks_.Stop(); }
  bool Running() const { return hooks_.Running(); }

  // Translates what the hooks have queued; true when the lines changed.
  bool Poll();
  // The target has gone away (the recording should end).
  bool TargetGone() const { return !IsWindow(target_); }

  const std::vector<std::string>& Lines() const { return translator_.Lines(); }
  std::string ScriptText() const { return translator_.ScriptText(); }
  std::vector<RecordingNotice> TakeNotices() { return translator_.TakeNotices(); }

 private:
  bool ToEvent(const HookRecord& record, InputEvent& event);
  char32_t CharacterOf(const HookRecord& record, HWND focus);

  HWND target_;
  InputHooks hooks_;
  RecordingTranslator translator_;
  std::vector<HookRecord> records_;
  BYTE keys_[256] = {};  // Shift and Caps Lock as the records have shown them
  bool capsKnown_ = false;
};

}  // namespace vorrel

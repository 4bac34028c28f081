// One recording into one target window. The hooks queue what the user does;
// a worker thread of the recording (it owns no windows) takes the queue every
// few tens of milliseconds, asks what each focus window is, decides where
// every key went (key_placement.h), turns the input into script lines and
// watches that the hooks still work. The owner reads the lines and the state
// whenever it likes; nothing here touches a control. When the recording
// ends, everything it held of the input is overwritten.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "recorder/held_inputs.h"
#include "recorder/hook_watch_win32.h"
#include "recorder/input_hooks_win32.h"
#include "recorder/key_placement.h"
#include "recorder/recording_end.h"
#include "recorder/recording_translator.h"
#include "recorder/typed_characters_win32.h"

namespace vorrel {

// The options of a recording with the system's double-click time and
// distances; `linePauseMs` is the pause a run makes after every line.
RecordingOptions SystemRecordingOptions(bool delays, int linePauseMs);

// What the owner shows of a recording.
struct RecordingView {
  bool ended = false;                      // the recording is over and its lines are all there
  RecordingEnd end = RecordingEnd::kNone;  // why it ended (set as soon as that is known)
  size_t lineCount = 0;
  size_t finalCount = 0;                                      // the first lines that can no longer change
  WipedLines lines;                                           // the lines from the index asked for on
  std::vector<std::pair<RecordingNotice, uint64_t>> notices;  // each notice met, with its count
};

class RecordingSession {
 public:
  // How long a program may take to move the focus after the input that
  // made it do so (see key_placement.h).
  static constexpr uint32_t kSettleMs = 400;

  RecordingSession(HWND target, RecordingOptions options);
  ~RecordingSession();
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;

  bool Start(std::string& error);
  // Asks the recording to end and returns at once; it ends once every key
  // it holds is decided (well within a second).
  void RequestStop();
  // Asks it to end and waits until it has, at most `limitMs`; false when
  // it has not (its worker waits on a program that stopped answering): the
  // session must then be left alive, not destroyed.
  bool Stop(DWORD limitMs = INFINITE);

  // The state, and the lines from `fromLine` on.
  void Read(size_t fromLine, RecordingView& view) const;
  WipedString ScriptText() const;
  // The recorded lines are no longer wanted: overwrites them. Only after
  // the end.
  void WipeLines();

 private:
  static DWORD WINAPI WorkerMain(void* self);
  void Work();
  void Cycle();
  void Take(HookRecords& records, uint64_t lost, const SystemHeld& system);
  bool ToEvent(const HookRecord& record, InputEvent& event);
  void LookAtFocus();
  void Finish(RecordingEnd end);

  HWND target_;
  InputHooks hooks_;
  KeyPlacer placer_{kSettleMs};
  HeldInputs held_;
  HookRecords records_;
  InputEvents events_;
  TypedCharacters characters_;
  HookWatch watch_{hooks_};
  uint32_t lastLook_ = 0;       // when the focus was last looked at
  HWND focusSeen_ = nullptr;    // the focus window the changes so far end with

  HANDLE worker_ = nullptr;
  HANDLE stopAsked_ = nullptr;

  mutable std::mutex mutex_;  // guards what follows
  RecordingTranslator translator_;
  RecordingEnd end_ = RecordingEnd::kNone;
  bool ended_ = false;
};

}  // namespace vorrel

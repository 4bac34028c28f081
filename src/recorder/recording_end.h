// How a recording ended, and what the recorder says about it.
#pragma once

#include <string>

namespace vorrel {

enum class RecordingEnd : unsigned char {
  kNone,        // still recording
  kStopped,     // the user stopped it
  kTargetGone,  // the recorded window closed
  // Interrupted: the system no longer hands the input over.
  kHookThreadHung,  // the hook thread stopped answering (the system drops such hooks)
  kHooksRemoved,    // input came that the hooks were never asked about
  kDesktopLocked,   // the workstation was locked, or a secure desktop took the input
};

bool Interrupted(RecordingEnd end);

// What the recorder window shows and the runner writes: every interruption
// begins with "录制已中断".
std::string RecordingEndText(RecordingEnd end);

}  // namespace vorrel

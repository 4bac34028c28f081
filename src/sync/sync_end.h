// How synchronising ended, and what is said about it.
#pragma once

#include <cstddef>
#include <string>

namespace vorrel {

enum class SyncEnd : unsigned char {
  kNone,          // still synchronising
  kStopped,       // turned off (the program, the runner's Ctrl+C or its seconds)
  kLeaderClosed,  // the leading window closed
  // The system no longer hands the input over.
  kHookThreadHung,
  kHooksRemoved,
  kDesktopLocked,
};

// The log's lines: when synchronising started and ended, and into how many
// windows. They never say anything of what was typed.
std::string SyncStartedText(size_t followers);
std::string SyncEndedText(SyncEnd end, size_t followers);
// Said after the end when some windows took no part: `count` could not be
// bound (closed, or not answering), or stopped taking their input.
std::string SyncNotBoundText(size_t count);
std::string SyncFellBehindText(size_t count);

}  // namespace vorrel

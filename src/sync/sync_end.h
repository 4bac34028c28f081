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

}  // namespace vorrel

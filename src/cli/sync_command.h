// `vorrel-cli sync --leader N (--hwnd N... | --keyword TEXT) [--seconds S]
// [--proportional]`: what the user does in the leading window happens at
// the same moment in every other window, in the background, until Ctrl+C,
// the seconds or the leader's end.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "targets/window_tree.h"

namespace vorrel {

struct SyncArguments {
  int64_t leader = 0;              // --leader
  std::vector<int64_t> followers;  // --hwnd, in order
  std::string keyword;             // --keyword
  bool byKeyword = false;
  int64_t seconds = 0;  // 0: until Ctrl+C or the leader's end
  bool proportional = false;
};

// false with `error` set (in Chinese) on bad usage.
bool ParseSyncArguments(const std::vector<std::string>& args, SyncArguments& options, std::string& error);

// The windows the input goes to: each --hwnd in order, or every window
// whose title holds the keyword (as `find` lists them), each as its
// top-level window (`topLevelOf`, 0 for no window: a listed child is the
// window it belongs to, as the leader is); the leader and repeats left out.
// False with `error` set when a --hwnd is no window, nothing is left, or
// there are more than `limit`.
bool ResolveFollowers(const WindowTree& tree, const SyncArguments& options,
                      const std::function<int64_t(int64_t)>& topLevelOf, size_t limit, std::vector<int64_t>& followers,
                      std::string& error);

// What the runner says once synchronising is on: what it does, and how it
// stops.
std::string SyncRunnerStartText(int64_t leader, const std::string& leaderTitle, size_t followers, int64_t seconds);

// The command (Windows build only): 0 when synchronising ended (Ctrl+C, the
// seconds, the leader's end), 1 when it could not start or the system
// stopped handing the input over, 2 on bad usage or no such window.
int RunSyncCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vorrel

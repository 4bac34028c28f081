// The sync command over the real hooks and the followers' automation.
#include <windows.h>

#include <cstdint>

#include "base/wide_win32.h"
#include "cli/console_win32.h"
#include "cli/sync_command.h"
#include "cli/usage.h"
#include "sync/sync_session_win32.h"

namespace vorrel {
namespace {

constexpr int kExitNotStarted = 1;
constexpr int kExitUsage = 2;
constexpr DWORD kPollMs = 50;
// How long the start waits for every follower to be bound before it says
// that synchronising is on (a window that does not answer is left to bind
// later).
constexpr DWORD kBindWaitMs = 5000;

HWND WindowOf(int64_t handle) { return reinterpret_cast<HWND>(static_cast<intptr_t>(handle)); }
int64_t HandleOf(HWND window) { return reinterpret_cast<intptr_t>(window); }

int64_t TopLevelOf(int64_t handle) {
  const HWND window = WindowOf(handle);
  return IsWindow(window) ? HandleOf(GetAncestor(window, GA_ROOT)) : 0;
}

std::string TitleOf(HWND window) {
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  return Narrow(title);
}

// Waits at most `ms` for a WM_NULL to this thread (Ctrl+C, the session's
// end) and handles what came.
void Serve(DWORD ms) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace

int RunSyncCommand(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  SyncArguments options;
  std::string problem;
  if (!ParseSyncArguments(args, options, problem)) {
    err << "vorrel-cli: " << problem << '\n' << CommandUsage("sync");
    return kExitUsage;
  }
  const int64_t leader = TopLevelOf(options.leader);
  if (leader == 0) {
    err << "vorrel-cli: 没有句柄为 " << options.leader << " 的窗口（--leader）\n";
    return kExitUsage;
  }
  std::vector<int64_t> followers;
  if (!ResolveFollowers(SystemWindowTree(), options, TopLevelOf, SyncSession::kMaxFollowers, followers, problem)) {
    err << "vorrel-cli: " << problem << '\n';
    return kExitUsage;
  }
  std::vector<HWND> windows;
  for (int64_t w : followers) windows.push_back(WindowOf(w));

  SyncOptions sync;
  sync.proportional = options.proportional;
  const DWORD thread = GetCurrentThreadId();
  SyncSession session;
  // Ended by itself (the leader closed, the hooks stopped): the wait below
  // wakes at once.
  const auto ended = [thread](SyncEnd) { PostThreadMessageW(thread, WM_NULL, 0, 0); };
  if (!session.Start(WindowOf(leader), windows, sync, ended, problem)) {
    err << "vorrel-cli: " << problem << '\n';
    return kExitNotStarted;
  }
  TakeOverInterrupts(thread);
  const ULONGLONG bindEnd = GetTickCount64() + kBindWaitMs;
  for (;;) {
    const SyncCounts counts = session.Counts();
    if (counts.following + counts.notBound + counts.closed >= counts.followers || !session.IsOn() || Interrupts() > 0 ||
        GetTickCount64() >= bindEnd) {
      break;
    }
    Serve(10);
  }
  err << "vorrel-cli: " << SyncRunnerStartText(leader, TitleOf(WindowOf(leader)), windows.size(), options.seconds)
      << '\n';
  err.flush();

  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(options.seconds) * 1000;
  while (Interrupts() == 0 && session.IsOn() && (options.seconds == 0 || GetTickCount64() < end)) {
    Serve(kPollMs);
  }
  session.Stop();
  const SyncCounts counts = session.Counts();
  err << "vorrel-cli: " << SyncEndedText(session.End(), counts.followers) << '\n';
  if (counts.notBound > 0) err << "vorrel-cli: " << SyncNotBoundText(counts.notBound) << '\n';
  if (counts.fellBehind > 0) err << "vorrel-cli: " << SyncFellBehindText(counts.fellBehind) << '\n';
  err.flush();
  const SyncEnd why = session.End();
  return why == SyncEnd::kStopped || why == SyncEnd::kLeaderClosed ? 0 : kExitNotStarted;
}

}  // namespace vorrel

// "同步操作" on the page "多线程窗口": which windows it synchronises, and
// what it says and asks. The selected row leads; every other listed row
// follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "targets/target_rows.h"

namespace vorrel {

inline constexpr std::string_view kSyncButtonText = "同步操作";
inline constexpr std::string_view kStopSyncButtonText = "停止同步";
inline constexpr std::string_view kSyncTitle = "同步操作";
inline constexpr std::string_view kSyncWhileRunQuestion = "脚本正在执行。要停止执行，开始同步操作吗？";
inline constexpr std::string_view kRunWhileSyncQuestion = "同步操作正在进行。要停止同步操作，开始执行脚本吗？";
inline constexpr std::string_view kScheduleWhileSyncText = "定时任务没有开始：同步操作正在进行";

struct SyncWindows {
  int64_t leader = 0;
  std::vector<int64_t> followers;  // in the list's order, each once
};

// The leader is row `leaderRow` (the selected row, -1 for none); the
// followers are the other rows, the leader's handle and repeats left out.
// False with `error` set (to be shown) when no row is selected or no other
// window is listed.
bool ChooseSyncWindows(const std::vector<TargetRow>& rows, int leaderRow, SyncWindows& windows, std::string& error);

}  // namespace vorrel

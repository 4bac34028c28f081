#include "ui/main_window/sync_choice.h"

#include <algorithm>

#include "base/integer_text.h"

namespace vorrel {

bool ChooseSyncWindows(const std::vector<TargetRow>& rows, int leaderRow, SyncWindows& windows, std::string& error) {
  windows = {};
  if (rows.empty()) {
    error = "列表里还没有窗口：先查找或用光圈获取要同步的窗口，再选中其中一行作为主窗口";
    return false;
  }
  const int64_t leader =
      leaderRow >= 0 && leaderRow < static_cast<int>(rows.size()) ? ReadInteger(rows[leaderRow].handle) : 0;
  if (leader <= 0) {
    error = "请先在列表里选中一行作为主窗口：在主窗口里的操作会同时发给列表里的其他窗口";
    return false;
  }
  windows.leader = leader;
  for (const TargetRow& row : rows) {
    const int64_t handle = ReadInteger(row.handle);
    if (handle <= 0 || handle == leader) continue;
    if (std::find(windows.followers.begin(), windows.followers.end(), handle) == windows.followers.end()) {
      windows.followers.push_back(handle);
    }
  }
  if (windows.followers.empty()) {
    error = "列表里除了主窗口没有别的窗口：同步操作要发给列表里的其他窗口";
    return false;
  }
  return true;
}

}  // namespace vorrel

// "检查窗口" on the main window: the target list's rows against the action
// area's script, shown in the window of the same name; and, after a worker
// ended on a fault, the log line and notice that say how to get there.
#include <algorithm>

#include "base/wide_win32.h"
#include "ui/main_window/diagnosis_window_layout.h"
#include "ui/main_window/main_window_layout.h"
#include "ui/main_window/main_window_win32.h"

namespace vorrel {

void AppendCheckWindowsItem(HMENU menu) {
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kCheckWindowsItem, Widen(diagnosis_window::kMenuText).c_str());
}

void MainWindow::CheckWindows() {
  std::vector<TargetRow> rows;
  for (int row : targets_.SelectedRows()) rows.push_back(targets_.Rows()[static_cast<size_t>(row)]);
  if (rows.empty()) rows = targets_.Rows();
  diagnosis_.Check(Handle(), std::move(rows), script_.ActionText());
}

std::string MainWindow::OfferCheckAfterFaults() {
  const RowStates& states = run_.States();
  std::vector<int64_t> stillFaulted;
  std::vector<int> newRows;
  for (int i = 0; i < RowStates::kRecords; ++i) {
    const RowRecord& record = states.At(i);
    const int64_t window = record.Window();
    if (window == 0 || record.Phase() != RowPhase::kFault) continue;
    stillFaulted.push_back(window);
    if (std::find(faultsOffered_.begin(), faultsOffered_.end(), window) == faultsOffered_.end()) {
      newRows.push_back(states.Identity(record).row);
    }
  }
  // A window started again and ending on a fault again is offered again.
  faultsOffered_ = std::move(stillFaulted);
  if (newRows.empty()) return {};
  std::sort(newRows.begin(), newRows.end());
  std::string rows;
  for (int row : newRows) rows += (rows.empty() ? "" : "、") + std::to_string(row);
  const std::string text = "第" + rows + "行的窗口出错停止了：在“多线程窗口”页选中" +
                           (newRows.size() > 1 ? "它们" : "它") + "，在窗口列表的右键菜单里点“" +
                           std::string(diagnosis_window::kMenuText) + "”，看看为什么";
  log_.Append(text);
  return text;
}

}  // namespace vorrel

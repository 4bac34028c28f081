#include "ui/main_window/fault_offers.h"

#include <algorithm>

#include "ui/main_window/diagnosis_window_layout.h"

namespace vorrel {

std::string FaultOffers::Take(const RowStates& states) {
  std::vector<int64_t> faulted;
  std::vector<int> rows;
  for (int i = 0; i < RowStates::kRecords; ++i) {
    const RowRecord& record = states.At(i);
    const int64_t window = record.Window();
    if (window == 0 || record.Phase() != RowPhase::kFault) continue;
    faulted.push_back(window);
    if (std::find(offered_.begin(), offered_.end(), window) == offered_.end()) {
      rows.push_back(states.Identity(record).row);
    }
  }
  // A window no longer on its fault (started again) is forgotten, so its
  // next fault is offered again.
  offered_ = std::move(faulted);
  if (rows.empty()) return {};
  std::sort(rows.begin(), rows.end());
  std::string numbers;
  for (int row : rows) numbers += (numbers.empty() ? "" : "、") + std::to_string(row);
  return "第" + numbers + "行的窗口出错停止了：在“多线程窗口”页选中" + (rows.size() > 1 ? "它们" : "它") +
         "，在窗口列表的右键菜单里点“" + std::string(diagnosis_window::kMenuText) + "”，看看为什么";
}

}  // namespace vorrel

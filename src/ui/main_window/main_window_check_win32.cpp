// "检查窗口" on the main window: the target list's rows against the action
// area's script, shown in the window of the same name; and, after a worker
// ended on a fault, the log line and notice that say how to get there.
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
  const std::string text = faultOffers_.Take(run_.States());
  if (!text.empty()) log_.Append(text);
  return text;
}

}  // namespace vorrel

// The choice beside the run log of whose rows it shows: "全部", or one
// window of the target list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "targets/target_rows.h"

namespace vorrel {

inline constexpr const char* kAllWindowsChoice = "全部";

struct LogFilterChoice {
  std::string text;
  int64_t window = 0;  // 0: every row of the log
};

// "全部", then one choice per window of `rows` in their order, each once
// ("第2行 131108 无标题 - 记事本": the row, the handle the log's lines name,
// the title), and last the window `chosen` when the list no longer holds it
// ("窗口【h】"), so the choice in force stays offered.
std::vector<LogFilterChoice> LogFilterChoices(const std::vector<TargetRow>& rows, int64_t chosen);

}  // namespace vorrel

#include "ui/main_window/log_filter.h"

#include <algorithm>

#include "base/integer_text.h"

namespace vorrel {

std::vector<LogFilterChoice> LogFilterChoices(const std::vector<TargetRow>& rows, int64_t chosen) {
  std::vector<LogFilterChoice> choices{{kAllWindowsChoice, 0}};
  const auto offered = [&choices](int64_t window) {
    return std::any_of(choices.begin(), choices.end(),
                       [window](const LogFilterChoice& c) { return c.window == window; });
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const int64_t window = ReadInteger(rows[i].handle);
    if (window == 0 || offered(window)) continue;
    std::string text = "第" + std::to_string(i + 1) + "行 " + rows[i].handle;
    if (!rows[i].title.empty()) text += " " + rows[i].title;
    choices.push_back({std::move(text), window});
  }
  if (chosen != 0 && !offered(chosen)) choices.push_back({"窗口【" + std::to_string(chosen) + "】", chosen});
  return choices;
}

}  // namespace vorrel

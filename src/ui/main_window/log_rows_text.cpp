#include "ui/main_window/log_rows_text.h"

namespace vorrel {

std::string LogRowsText(std::span<const RunLogRow> rows) {
  std::string text;
  for (const RunLogRow& row : rows) text += RunLogLine(row) + "\r\n";
  return text;
}

std::string LogFileBytes(std::span<const RunLogRow> rows) { return "\xEF\xBB\xBF" + LogRowsText(rows); }

}  // namespace vorrel

#include "targets/target_rows.h"

#include <cstdio>
#include <unordered_set>

namespace vorrel {

const std::string& Cell(const TargetRow& row, int column) {
  switch (column) {
    case kColumnId: return row.id;
    case kColumnTitle: return row.title;
    default: return row.handle;
  }
}

void RemoveDuplicateRows(std::vector<TargetRow>& rows, int column) {
  std::unordered_set<std::string> seen;
  std::vector<TargetRow> kept;
  kept.reserve(rows.size());
  for (TargetRow& row : rows) {
    if (seen.insert(Cell(row, column)).second) kept.push_back(std::move(row));
  }
  rows = std::move(kept);
}

void RenumberRows(std::vector<TargetRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) rows[i].id = std::to_string(i + 1);
}

std::string RowCountText(size_t rows) { return "数据量：" + std::to_string(rows); }

std::string OneLineTitle(const std::string& title) {
  std::string out;
  for (const char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace vorrel

// The rows of the target window list and the helpers every change runs.
#pragma once

#include <string>
#include <vector>

#include "script/window_values.h"

namespace vorrel {

struct TargetRow {
  std::string id;      // column "ID"
  std::string title;   // column "窗口标题"
  std::string handle;  // column "窗口标识符", decimal
  WindowValues values{};  // column "参数": this window's {参数N}
};

// Column numbers as the list has them; the last three show what each
// window of a run is doing ("状态", "次数", "当前行"), which a row does not
// hold.
enum TargetColumn {
  kColumnId = 0,
  kColumnTitle = 1,
  kColumnHandle = 2,
  kColumnValues = 3,
  kColumnState = 4,
  kColumnPasses = 5,
  kColumnLine = 6,
};

const std::string& Cell(const TargetRow& row, int column);

// Deletes every later row whose text in `column` equals an earlier row's;
// the order of the rows that stay is kept.
void RemoveDuplicateRows(std::vector<TargetRow>& rows, int column);
// Writes 1..N into column "ID".
void RenumberRows(std::vector<TargetRow>& rows);
// "数据量：" and the row count.
std::string RowCountText(size_t rows);

}  // namespace vorrel

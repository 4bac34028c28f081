#include "ui/main_window/diagnosis_window_layout.h"

namespace vorrel::diagnosis_window {
namespace {

using K = ControlKind;

// clang-format off
constexpr LayoutRow kRows[] = {
  // id              name               kind          parent  place                 text            flags
  // What was checked and what stands in the way, above the findings.
  {kSummaryLabel,  "标签_检查结果",   K::kLabel,    0,      {12, 10, 600, 20},    "正在检查…",   kLevel},
  // One block per window: "窗口【h】 title", then a line per finding.
  {kFindingsBox,   "编辑框_检查结果", K::kTextView, 0,      {12, 36, 600, 362},   ""},
  {kRecheckButton, "按钮_重新检查",   K::kButton,   0,      {424, 408, 90, 28},   "重新检查"},
  {kCloseButton,   "按钮_关闭",       K::kButton,   0,      {522, 408, 90, 28},   "关闭"},
};
// clang-format on

}  // namespace

LayoutTable Layout() { return kRows; }

}  // namespace vorrel::diagnosis_window

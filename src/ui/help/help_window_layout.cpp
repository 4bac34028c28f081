#include "ui/help/help_window_layout.h"

namespace vorrel::help_window {

namespace {

using K = ControlKind;

// clang-format off
constexpr LayoutRow kRows[] = {
  // id              name       kind          parent  place                  text                          flags
  {kTitleLabel,    "标签3",   K::kLabel,    0,      {0, 17, 550, 24},      "Vorrel点击器操作说明",       kCentred},
  {kHelpTextBox,   "编辑框1", K::kTextView, 0,      {41, 55, 460, 245},    ""},
  // The tutorial line: a click opens the tutorial page.
  {kTutorialLabel, "标签1",   K::kLabel,    0,      {0, 326, 550, 24},     "【更多帮助请看视频教程】",   kCentred | kNotifyClicks},
};
// clang-format on

}  // namespace

LayoutTable Layout() { return kRows; }

}  // namespace vorrel::help_window

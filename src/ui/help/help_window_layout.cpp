#include "ui/help/help_window_layout.h"

namespace vorrel::help_window {

namespace {

// clang-format off
constexpr ControlRow kRows[] = {
  // id              name       kind                         parent       place                  text                          style
  {kTitleLabel,    "标签3",   ControlKind::kLabel,          kWindowName, {0, 17, 550, 24},      "Vorrel点击器操作说明",       kCentred},
  {kHelpTextBox,   "编辑框1", ControlKind::kTextBox,        kWindowName, {41, 55, 460, 245},    "",                           kReadOnly | kMultiLine | kVerticalScroll},
  {kTutorialLabel, "标签1",   ControlKind::kClickableLabel, kWindowName, {0, 326, 550, 24},     "【更多帮助请看视频教程】",   kCentred},
};
// clang-format on

}  // namespace

std::span<const ControlRow> Layout() { return kRows; }

}  // namespace vorrel::help_window

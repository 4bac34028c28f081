// The help window as data: its place on the screen and one row per control,
// at 96 DPI.
#pragma once

#include <string_view>

#include "ui/kit/layout.h"

namespace vorrel::help_window {

// Also the controls' Win32 ids.
enum ControlId : int { kTitleLabel = 100, kHelpTextBox, kTutorialLabel };

inline constexpr std::string_view kCaption = "Vorrel点击器帮助文档";
// The outer place of the window; the rows lie in its client area.
inline constexpr Place kWindowPlace{50, 50, 550, 400};

LayoutTable Layout();

}  // namespace vorrel::help_window

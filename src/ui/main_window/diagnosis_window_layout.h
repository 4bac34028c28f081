// The window "检查窗口" as data: its client area and one row per control,
// at 96 DPI.
#pragma once

#include <string_view>

#include "ui/kit/layout.h"

namespace vorrel::diagnosis_window {

// Also the controls' Win32 ids.
enum ControlId : int { kSummaryLabel = 100, kFindingsBox, kRecheckButton, kCloseButton };

inline constexpr std::string_view kCaption = "检查窗口";
// The item of the target list's right-click menu that opens it.
inline constexpr std::string_view kMenuText = "检查窗口";
// Where it opens on the screen, and its client area.
inline constexpr Place kWindowPlace{90, 70, 0, 0};
inline constexpr int kClientWidth = 624;
inline constexpr int kClientHeight = 444;

LayoutTable Layout();

}  // namespace vorrel::diagnosis_window

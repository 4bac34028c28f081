// The help window as data: its place and one row per control, at 96 DPI.
#pragma once

#include <span>
#include <string_view>

namespace vorrel::help_window {

struct Place {
  int left, top, width, height;
};

enum class ControlKind { kLabel, kClickableLabel, kTextBox };

// Portable style bits; the window maps them to the system's styles.
enum ControlStyle : unsigned {
  kPlain = 0,
  kCentred = 1u << 0,
  kReadOnly = 1u << 1,
  kMultiLine = 1u << 2,
  kVerticalScroll = 1u << 3,
};

// Also the controls' Win32 ids.
enum ControlId : int { kTitleLabel = 100, kHelpTextBox, kTutorialLabel };

struct ControlRow {
  ControlId id;
  std::string_view name;
  ControlKind kind;
  std::string_view parent;
  Place place;
  std::string_view text;
  unsigned style;
};

inline constexpr std::string_view kWindowName = "帮助窗口";
inline constexpr std::string_view kCaption = "Vorrel点击器帮助文档";
inline constexpr Place kWindowPlace{50, 50, 550, 400};

std::span<const ControlRow> Layout();

}  // namespace vorrel::help_window

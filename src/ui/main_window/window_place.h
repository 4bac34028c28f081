// Where the main window was and how large, kept in the settings file
// between two runs of the program: read, checked and fitted to this start.
// Portable, so the rules are tested natively.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/kit/layout.h"

namespace vorrel {

// The settings key, in the section of the hotkeys (kSettingsSection).
inline constexpr const char* kWindowPlaceKey = "主窗口位置";

struct KeptWindowPlace {
  Place outer;   // the restored (not maximised) frame, in screen pixels
  int dpi = 96;  // the scale it was laid out at
  bool maximised = false;
  bool operator==(const KeptWindowPlace&) const = default;
};

// "left,top,width,height,dpi,maximised" with maximised 0 or 1.
std::string FormatWindowPlace(const KeptWindowPlace& place);
// nullopt for anything else: a missing or cut value, a size that is not
// positive or beyond any screen, a scale out of range, text around it.
std::optional<KeptWindowPlace> ParseWindowPlace(std::string_view text);

// The frame to open with: the kept size scaled from its DPI to `dpi`, at
// least `least` (the window's minimum); at its kept place while part of its
// caption shows on one of `workAreas` (the monitors' work areas), else at
// `fallback` (the designed place on the primary monitor) and no larger
// than that monitor's work area allows.
Place PlaceForStart(const KeptWindowPlace& kept, int dpi, Growth least, std::span<const Place> workAreas,
                    Place fallback);

}  // namespace vorrel

// `vorrel-cli findcolor --hwnd N --colour PATTERN [--rect L,T,R,B]
// [--wait MS]`: binds the window as a run does and looks for a colour, or a
// pattern of colours, in a rectangle of its client area (the whole of it
// without --rect) as a find-colour line does, so a user can try a pattern
// before putting it into a script.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/image/colour_pattern.h"
#include "automation/image/graphics_port.h"

namespace vorrel {

struct FindColourOptions {
  std::intptr_t window = 0;
  ColourPattern pattern;
  Rect area{0, 0, 9999, 9999};  // a find-colour line's whole window
  int waitMs = 0;               // 0: one look
};

// The options after the command word; nullopt with `error` set when they are
// not usable.
std::optional<FindColourOptions> ParseFindColourOptions(const std::vector<std::string>& args, std::string& error);

// Exit code: 0 found ("x y" of the first point printed), 1 not found ("not
// found" printed, the reason on `err` when there is one), 2 when the window
// cannot be bound.
int RunFindColourCommand(const FindColourOptions& options, AutomationObject& object, GraphicsPort& graphics,
                         std::ostream& out, std::ostream& err);

// The command on the real system (Windows build only); `usage` reports bad
// options and returns the exit code for them.
int FindColourMain(const std::vector<std::string>& args, int (*usage)(const std::string& problem));

}  // namespace vorrel

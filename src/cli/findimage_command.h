// `vorrel-cli findimage --hwnd H --bmp PATH [--direction D] [--similarity S]
// [--deviation RRGGBB] [--wait MS]`: binds the window as a run does and
// looks for the bitmap in its whole client area (again every 50 to 80 ms
// for up to MS milliseconds, as a waiting find-image line), so a user can
// try a template before putting it into a script.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/image/graphics_port.h"

namespace vorrel {

struct FindImageOptions {
  std::intptr_t window = 0;
  std::string bitmap;
  int direction = 0;
  float similarity = 0.95f;  // what a run uses
  std::string deviation = "000000";
  int waitMs = 0;  // 0: one look
};

// The options after the command word; nullopt with `error` set when they are
// not usable.
std::optional<FindImageOptions> ParseFindImageOptions(const std::vector<std::string>& args, std::string& error);

// Exit code: 0 found ("x y" printed), 1 not found ("not found" printed, the
// reason on `err` when there is one), 2 when the window cannot be bound.
int RunFindImageCommand(const FindImageOptions& options, AutomationObject& object, GraphicsPort& graphics,
                        std::ostream& out, std::ostream& err);

}  // namespace vorrel

namespace vorrel {

// The command on the real system (Windows build only); `usage` reports bad
// options and returns the exit code for them.
int FindImageMain(const std::vector<std::string>& args, int (*usage)(const std::string& problem));

}  // namespace vorrel

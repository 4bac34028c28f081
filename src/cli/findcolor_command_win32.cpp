#include <iostream>

#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "cli/findcolor_command.h"

namespace vorrel {

int FindColourMain(const std::vector<std::string>& args, int (*usage)(const std::string& problem)) {
  std::string problem;
  const std::optional<FindColourOptions> options = ParseFindColourOptions(args, problem);
  if (!options) return usage(problem);
  AutomationObject object(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  const int code = RunFindColourCommand(*options, object, SystemGraphics(), std::cout, std::cerr);
  std::cout.flush();
  return code;
}

}  // namespace vorrel

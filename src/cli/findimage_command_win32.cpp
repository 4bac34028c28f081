#include <iostream>

#include "automation/clock.h"
#include "automation/plugin_library.h"
#include "cli/findimage_command.h"

namespace vorrel {

int FindImageMain(const std::vector<std::string>& args, int (*usage)(const std::string& problem)) {
  std::string problem;
  const std::optional<FindImageOptions> options = ParseFindImageOptions(args, problem);
  if (!options) return usage(problem);
  AutomationObject object(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  const int code = RunFindImageCommand(*options, object, SystemGraphics(), std::cout, std::cerr);
  std::cout.flush();
  return code;
}

}  // namespace vorrel

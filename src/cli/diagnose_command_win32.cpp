// The diagnose command over the real window system.
#include <windows.h>

#include "automation/image/graphics_port.h"
#include "cli/diagnose_command.h"
#include "cli/usage.h"
#include "engine/diagnosis_port.h"

namespace vorrel {

int RunDiagnoseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  DiagnoseOptions options;
  std::string problem;
  if (!ParseDiagnoseArguments(args, options, problem)) {
    err << "vorrel-cli: " << problem << "\n" << CommandUsage("diagnose");
    err.flush();
    return 2;
  }
  DiagnoseSystem system{SystemWindowTree(),
                        {SystemWindowSystem(), SystemGraphics(), SystemWindowFacts()},
                        GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN)};
  const int code = RunDiagnose(options, system, out, err);
  err.flush();
  return code;
}

}  // namespace vorrel

#include "probe_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/image/find_image.h"
#include "automation/plugin_library.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "probe_process.h"

namespace vorrel::testing {

Point ProbePictureInTop(int x, int y) {
  for (const probe::ChildPlace& c : probe::kChildren) {
    if (std::string_view(c.name) == "picture") return {c.x + x, c.y + y};
  }
  ADD_FAILURE() << "the probe has no picture";
  return {x, y};
}

std::string WriteTemplateFile(const wchar_t* stem, const std::vector<std::uint8_t>& bytes) {
  const std::string path = Narrow(TempFilePath(stem)) + ".bmp";
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, std::string(bytes.begin(), bytes.end()), error)) << error;
  return path;
}

bool WaitForProbePicture(HWND top, const std::string& path, int timeoutMs) {
  AutomationObject object(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  object.silent = 1;
  if (object.BindWindow(reinterpret_cast<std::intptr_t>(top), 3, 2, 1) != 1) return false;
  FindImageCall call;
  call.right = GetSystemMetrics(SM_CXSCREEN) - 1;
  call.bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
  call.paths = path;
  call.colour = "000000";
  call.timeoutMs = timeoutMs;
  const bool found = FindImage(object, SystemGraphics(), call) == 1;
  object.UnbindWindow();
  return found;
}

}  // namespace vorrel::testing

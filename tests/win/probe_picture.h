// The probe's picture in the image-search tests: pieces of it as templates,
// template files, and where the picture lies in the probe's window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "automation/image/image.h"
#include "automation/window_system.h"
#include "probe_protocol.h"

namespace vorrel::testing {

// A piece of the picture (of `variant`, see probe::PictureColour), as a
// template the search should find in the probe's picture window.
inline Image CutProbePicture(int x, int y, int width, int height, int variant = 0) {
  Image image = MakeImage(width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const COLORREF c = probe::PictureColour(x + column, y + row, variant);
      std::uint8_t* p = image.At(column, row);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  return image;
}

// Where picture point (x, y) lies in the client area of the probe's
// top-level window.
Point ProbePictureInTop(int x, int y);

// Writes `bytes` to a new temporary file with the ".bmp" ending; its path.
std::string WriteTemplateFile(const wchar_t* stem, const std::vector<std::uint8_t>& bytes);

// Waits until the template at `path` shows in the client area of `top` (a
// probe paints its picture after it reports ready).
bool WaitForProbePicture(HWND top, const std::string& path, int timeoutMs = 10000);

}  // namespace vorrel::testing

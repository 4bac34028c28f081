// A piece of the probe's picture, as a template the search should find in
// the probe's picture window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "automation/image/image.h"
#include "probe_protocol.h"

namespace vorrel::testing {

inline Image CutProbePicture(int x, int y, int width, int height) {
  Image image = MakeImage(width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const COLORREF c = probe::PictureColour(x + column, y + row);
      std::uint8_t* p = image.At(column, row);
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  }
  return image;
}

}  // namespace vorrel::testing

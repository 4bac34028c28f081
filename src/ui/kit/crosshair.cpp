#include "ui/kit/crosshair.h"

#include <algorithm>

namespace vorrel {

int CrosshairSizeFor(int width, int height) {
  const int room = std::min(width, height);
  int size = kCrosshairSizes.front();
  for (int s : kCrosshairSizes) {
    if (s <= room) size = s;
  }
  return size;
}

}  // namespace vorrel

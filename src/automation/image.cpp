#include "automation/image.h"

namespace vorrel {

Image MakeImage(int width, int height) {
  Image image;
  if (width < 1 || height < 1) return image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 0);
  return image;
}

}  // namespace vorrel

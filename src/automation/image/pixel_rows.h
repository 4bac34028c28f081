// Pixels as the system draws them fastest, 4 bytes each (blue, green, red,
// unused), turned into an Image's 3-byte pixels in one pass. Copying a
// window into a 32-bit surface is a plain copy for the system, where a
// 24-bit one makes it convert pixel by pixel; the one conversion the search
// needs is then done here, straight into the memory the search reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "automation/image/image.h"

namespace vorrel {

// `rows` points at the first of `height` rows of `width` 4-byte pixels,
// `stride` bytes apart. `image` takes that size, in the memory it already
// holds when the size is the same. Throws std::bad_alloc, leaving `image`
// as it was, for a size whose bytes cannot exist (ImageByteCount).
void ImageFromBgrx(const std::uint8_t* rows, std::size_t stride, int width, int height, Image& image);

}  // namespace vorrel

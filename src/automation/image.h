// A picture as the image search holds it: 3 bytes a pixel in the order blue,
// green, red, rows from top to bottom, each row exactly width * 3 bytes. Both
// captured window regions and template bitmaps take this form, so the search
// compares bytes with bytes and never converts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorrel {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes

  bool Empty() const { return width < 1 || height < 1; }
  // Not empty, and the buffer holds exactly the pixels the sizes claim.
  bool Whole() const {
    return !Empty() && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  }
  std::size_t Stride() const { return static_cast<std::size_t>(width) * 3; }
  const std::uint8_t* At(int x, int y) const { return pixels.data() + y * Stride() + static_cast<std::size_t>(x) * 3; }
  std::uint8_t* At(int x, int y) { return pixels.data() + y * Stride() + static_cast<std::size_t>(x) * 3; }
};

// The width and height of a picture, without its pixels.
struct ImageSize {
  int width = 0;
  int height = 0;
};

// Larger than any picture: no limit.
constexpr ImageSize kAnySize{0x7FFFFFFF, 0x7FFFFFFF};

// A blank (black) image of the given size; sizes below 1 give an empty one.
Image MakeImage(int width, int height);

}  // namespace vorrel

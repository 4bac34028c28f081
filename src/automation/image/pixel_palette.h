// The distinct colour ranges of a template. A template of text or of a
// control has a handful of colours in a thousand pixels, so what depends on
// a pixel's colour only (how common it is in the frame, the lattice's colour
// cells) is worked out once per colour instead of once per pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "automation/image/pixel_chunks.h"

namespace vorrel {

class Palette {
 public:
  // The colour of pixels past the first kMaxColours distinct ranges: such
  // pixels are dealt with one by one.
  static constexpr std::uint16_t kNone = 0xFFFF;
  static constexpr std::size_t kMaxColours = 64;

  Palette() {
    slots_.fill(kEmpty);
    colours_.reserve(kMaxColours);
  }

  // Sets every pixel's `colour` to the index of its range, adding ranges
  // not seen before; once kMaxColours are there, that pixel's and those of
  // all after it to kNone.
  void Assign(std::span<ComparedPixel> pixels);

  std::size_t Size() const { return colours_.size(); }
  // A pixel of colour i (its low and span; offsets 0).
  const ComparedPixel& Colour(std::size_t i) const { return colours_[i]; }
  // Whether some pixel was left with kNone.
  bool Overflowed() const { return overflowed_; }

 private:
  // A slot holds a range's 48-bit key and its index in the top 16 bits.
  // Low 255 with span 255 is no range (it would reach past 255), so all
  // ones marks an empty slot.
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr int kSlotBits = 7;

  std::uint16_t IndexOf(std::uint64_t key, const ComparedPixel& p);

  std::array<std::uint64_t, std::size_t{1} << kSlotBits> slots_;
  std::vector<ComparedPixel> colours_;
  bool overflowed_ = false;
};

}  // namespace vorrel

#include "automation/image/pixel_palette.h"

#include <cstring>

namespace vorrel {
namespace {

// low[0..2] and span[0..2] as one number. (The six bytes follow each other,
// so the compiler reads them at once.)
std::uint64_t KeyOf(const ComparedPixel& p) {
  return std::uint64_t{p.low[0]} | std::uint64_t{p.low[1]} << 8 | std::uint64_t{p.low[2]} << 16 |
         std::uint64_t{p.span[0]} << 24 | std::uint64_t{p.span[1]} << 32 | std::uint64_t{p.span[2]} << 40;
}

}  // namespace

std::uint16_t Palette::IndexOf(std::uint64_t key, const ComparedPixel& p) {
  constexpr std::uint64_t kKeyBits = (std::uint64_t{1} << 48) - 1;
  std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
  for (;; slot = (slot + 1) & (slots_.size() - 1)) {
    const std::uint64_t held = slots_[slot];
    if (held == kEmpty) break;
    if ((held & kKeyBits) == key) return static_cast<std::uint16_t>(held >> 48);
  }
  // The table stays at most half full, so every search above ends.
  if (colours_.size() == kMaxColours) {
    overflowed_ = true;
    return kNone;
  }
  const auto index = static_cast<std::uint16_t>(colours_.size());
  ComparedPixel& colour = colours_.emplace_back();
  std::memcpy(colour.low, p.low, 3);
  std::memcpy(colour.span, p.span, 3);
  slots_[slot] = key | std::uint64_t{index} << 48;
  return index;
}

void Palette::Assign(std::span<ComparedPixel> pixels) {
  // Runs of one colour are the rule in a template.
  std::uint64_t lastKey = kEmpty;
  std::uint16_t lastIndex = kNone;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    ComparedPixel& p = pixels[i];
    const std::uint64_t key = KeyOf(p);
    if (key != lastKey) {
      lastIndex = IndexOf(key, p);
      lastKey = key;
      if (lastIndex == kNone) {
        // A picture, not a drawing: its other pixels are dealt with one by
        // one, without looking for them here first.
        for (; i < pixels.size(); ++i) pixels[i].colour = kNone;
        return;
      }
    }
    p.colour = lastIndex;
  }
}

}  // namespace vorrel

// The last step of the pixel searches: whether a candidate position that the
// row matcher let through matches every compared pixel. Checked pixel by
// pixel, a wrong candidate on a page of text or on a flat panel can pass many
// compares before it meets one that differs; so the template's compared
// bytes are cut along its rows into pieces of 16 bytes, each with a range per
// byte, and one vector compare tells about five pixels at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorrel {

// A compared pixel: offset from the candidate position, range as low + span
// (bytes blue, green, red), how common its colour is in the frame (0
// rarest, 255 most common or not estimated) and which of the template's
// distinct colours it has.
struct ComparedPixel {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::uint8_t low[3] = {0, 0, 0};
  std::uint8_t span[3] = {0, 0, 0};
  std::uint8_t rarity = 255;
  std::uint16_t colour = 0;  // index in the template's Palette
};

// Whether the pixel's range is every colour: an uncompared pixel inside a
// point-form template's box, which every frame pixel matches.
inline bool AnyColour(const ComparedPixel& p) {
  return (p.low[0] | p.low[1] | p.low[2]) == 0 && (p.span[0] & p.span[1] & p.span[2]) == 255;
}

// 16 frame bytes from the candidate position + offset, each inside when
// (uint8)(byte - low) <= span. Bytes that belong to no compared pixel have
// low 0 and span 255: anything is inside.
struct alignas(16) RangeChunk {
  std::uint8_t low[16];
  std::uint8_t span[16];
  std::int32_t offset = 0;
};

// The narrowest template the chunks can describe: every chunk lies inside
// the template's bounding box, so that it never reads outside the frame.
constexpr int kMinChunkedWidth = 6;  // 6 pixels = 18 bytes >= 16

struct Chunks {
  std::vector<RangeChunk> chunks;  // those whose colours are rarest first
  bool satisfiable = true;         // false when two ranges of one pixel exclude each other
};

// The chunks covering every compared pixel, whose columns (dx) span
// minDx..maxDx, at least kMinChunkedWidth, in a frame of `stride` bytes a
// row and `pixelBytes` (3 or 4) bytes a pixel; a fourth byte is never
// compared. Pixels listed twice must lie in both ranges.
Chunks CutIntoChunks(std::span<const ComparedPixel> pixels, int minDx, int maxDx, std::ptrdiff_t stride,
                     int pixelBytes = 3);

// The same for pixels that are every position of their bounding box once,
// row by row (a plain template): quicker, as no pixel needs looking for.
Chunks CutWholeBoxIntoChunks(std::span<const ComparedPixel> pixels, int width, std::ptrdiff_t stride,
                             int pixelBytes = 3);

// Whether every byte of every chunk is inside at `candidate`, looking at the
// chunks in order and stopping at the first that is not.
bool ChunksInside(const std::uint8_t* candidate, const RangeChunk* chunks, std::size_t count);

// The indices 0..count-1 ordered by `rarityOf(i)` (0 first), and among equal
// ones in the order of their reversed index bits: each prefix of that order
// is spread evenly over the whole list, so a template's equally common
// pixels (its background) are not tested along one row first. A counting
// sort: a comparison sort of a thousand entries would cost as much as
// scanning a small frame.
template <typename RarityOf>
std::vector<std::uint32_t> SpreadByRarity(std::size_t count, const RarityOf& rarityOf);

// The low `bits` bits of v in reverse order.
inline std::uint32_t ReverseBits(std::uint32_t v, int bits) {
  v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
  v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
  v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
  v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
  v = (v >> 16) | (v << 16);
  return bits == 0 ? 0 : v >> (32 - bits);
}

template <typename RarityOf>
std::vector<std::uint32_t> SpreadByRarity(std::size_t count, const RarityOf& rarityOf) {
  int bits = 0;
  while ((std::size_t{1} << bits) < count) ++bits;
  std::uint32_t start[257] = {};
  for (std::size_t i = 0; i < count; ++i) ++start[rarityOf(i) + 1];
  for (int g = 1; g <= 256; ++g) start[g] += start[g - 1];
  std::vector<std::uint32_t> order(count);
  // i runs through 0 .. 2^bits - 1 in the order of its reversed bits: each
  // step adds one at the top and carries downwards.
  std::uint32_t i = 0;
  for (std::uint32_t k = 0; k < (std::uint32_t{1} << bits); ++k) {
    if (i < count) order[start[rarityOf(i)]++] = i;
    std::uint32_t bit = bits == 0 ? 0 : std::uint32_t{1} << (bits - 1);
    for (; (i & bit) != 0; bit >>= 1) i ^= bit;
    i |= bit;
  }
  return order;
}

}  // namespace vorrel

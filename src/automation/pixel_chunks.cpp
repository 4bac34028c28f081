#include "automation/pixel_chunks.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

namespace vorrel {

namespace {

constexpr int kChunkBytes = 16;

// One row of the template's bounding box as bytes, with the range and
// rarity of each: bytes of no compared pixel have the range 0..255, so a
// chunk copies whatever it covers without asking which bytes are compared.
class RowBytes {
 public:
  RowBytes(std::int64_t firstByte, std::size_t size)
      : first_(firstByte), low_(size, 0), high_(size, 255), used_(size, 0), rarity_(size, 255) {}

  // Back to no compared byte in begin..end, where the last row had them.
  void Clear(std::int64_t begin, std::int64_t end) {
    const std::size_t from = Local(begin), to = Local(end);
    std::fill(low_.begin() + from, low_.begin() + to, std::uint8_t{0});
    std::fill(high_.begin() + from, high_.begin() + to, std::uint8_t{255});
    std::fill(used_.begin() + from, used_.begin() + to, std::uint8_t{0});
    std::fill(rarity_.begin() + from, rarity_.begin() + to, std::uint8_t{255});
  }

  // False when the pixel was listed before with a range that no byte
  // satisfies together with this one.
  bool Add(const ComparedPixel& p) {
    const std::size_t at = static_cast<std::size_t>(3 * std::int64_t{p.dx} - first_);
    for (int c = 0; c < 3; ++c) {
      const std::size_t i = at + c;
      const int low = p.low[c], high = p.low[c] + p.span[c];
      if (used_[i] == 0) {
        low_[i] = static_cast<std::uint8_t>(low);
        high_[i] = static_cast<std::uint8_t>(high);
        used_[i] = 1;
      } else {
        low_[i] = std::max<std::uint8_t>(low_[i], static_cast<std::uint8_t>(low));
        high_[i] = std::min<std::uint8_t>(high_[i], static_cast<std::uint8_t>(high));
        if (low_[i] > high_[i]) return false;
      }
      rarity_[i] = std::min(rarity_[i], p.rarity);
    }
    return true;
  }

  // Byte positions count from the candidate position, as dx * 3 does.
  bool Used(std::int64_t at) const { return used_[Local(at)] != 0; }

  // The chunk whose first byte is `at`, and the rarity of its rarest byte.
  RangeChunk Chunk(std::int64_t at, std::uint8_t& rarity) const {
    RangeChunk chunk;
    const std::size_t i = Local(at);
    std::uint8_t rarest = 255;
    for (int k = 0; k < kChunkBytes; ++k) {
      chunk.low[k] = low_[i + k];
      chunk.span[k] = static_cast<std::uint8_t>(high_[i + k] - low_[i + k]);
      rarest = std::min(rarest, rarity_[i + k]);
    }
    rarity = rarest;
    return chunk;
  }

 private:
  std::size_t Local(std::int64_t at) const { return static_cast<std::size_t>(at - first_); }

  std::int64_t first_;
  std::vector<std::uint8_t> low_, high_, used_, rarity_;
};

}  // namespace

Chunks CutIntoChunks(std::span<const ComparedPixel> pixels, int minDx, int maxDx, int minDy, int maxDy,
                     std::ptrdiff_t stride) {
  Chunks out;
  // The pixels row by row (a counting sort by dy): rows are filled one at a
  // time.
  const std::size_t rows = static_cast<std::size_t>(std::int64_t{maxDy} - minDy + 1);
  std::vector<std::uint32_t> rowStart(rows + 1, 0);
  for (const ComparedPixel& p : pixels) ++rowStart[static_cast<std::size_t>(p.dy - minDy) + 1];
  for (std::size_t r = 1; r <= rows; ++r) rowStart[r] += rowStart[r - 1];
  std::vector<std::uint32_t> byRow(pixels.size());
  {
    std::vector<std::uint32_t> next(rowStart.begin(), rowStart.end() - 1);
    for (std::uint32_t i = 0; i < pixels.size(); ++i) byRow[next[static_cast<std::size_t>(pixels[i].dy - minDy)]++] = i;
  }
  const std::int64_t boxBegin = 3 * std::int64_t{minDx}, boxEnd = 3 * (std::int64_t{maxDx} + 1);
  RowBytes bytes(boxBegin, static_cast<std::size_t>(boxEnd - boxBegin));
  std::vector<std::uint8_t> rarity;
  std::int64_t rowBegin = boxBegin, rowEnd = boxBegin;  // the compared bytes of the last row
  for (std::size_t r = 0; r < rows; ++r) {
    if (rowStart[r] == rowStart[r + 1]) continue;
    bytes.Clear(rowBegin, rowEnd);
    rowBegin = boxEnd, rowEnd = boxBegin;
    for (std::uint32_t k = rowStart[r]; k < rowStart[r + 1]; ++k) {
      const ComparedPixel& p = pixels[byRow[k]];
      if (!bytes.Add(p)) {
        out.satisfiable = false;
        out.chunks.clear();
        return out;
      }
      rowBegin = std::min(rowBegin, 3 * std::int64_t{p.dx});
      rowEnd = std::max(rowEnd, 3 * std::int64_t{p.dx} + 3);
    }
    const std::ptrdiff_t rowOffset = (static_cast<std::ptrdiff_t>(r) + minDy) * stride;
    for (std::int64_t at = rowBegin; at < rowEnd;) {
      if (!bytes.Used(at)) {
        ++at;
        continue;
      }
      // A chunk that would reach past the box ends at its edge instead;
      // the bytes it then covers again are simply compared twice.
      const std::int64_t first = std::min(at, boxEnd - kChunkBytes);
      std::uint8_t chunkRarity;
      out.chunks.push_back(bytes.Chunk(first, chunkRarity));
      out.chunks.back().offset = static_cast<std::int32_t>(rowOffset + first);
      rarity.push_back(chunkRarity);
      at = first + kChunkBytes;
    }
  }
  const std::vector<std::uint32_t> order = SpreadByRarity(rarity.size(), [&](std::size_t i) { return rarity[i]; });
  std::vector<RangeChunk> sorted(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = out.chunks[order[i]];
  out.chunks = std::move(sorted);
  return out;
}

#if defined(__x86_64__) || defined(__i386__)

__attribute__((target("sse2"))) bool ChunksInside(const std::uint8_t* candidate, const RangeChunk* chunks,
                                                  std::size_t count) {
  const __m128i zero = _mm_setzero_si128();
  for (std::size_t i = 0; i < count; ++i) {
    const RangeChunk& c = chunks[i];
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(candidate + c.offset));
    const __m128i outside = _mm_subs_epu8(_mm_sub_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(c.low))),
                                          _mm_load_si128(reinterpret_cast<const __m128i*>(c.span)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(outside, zero)) != 0xFFFF) return false;
  }
  return true;
}

#else

bool ChunksInside(const std::uint8_t* candidate, const RangeChunk* chunks, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const RangeChunk& c = chunks[i];
    for (int k = 0; k < kChunkBytes; ++k)
      if (static_cast<std::uint8_t>(candidate[c.offset + k] - c.low[k]) > c.span[k]) return false;
  }
  return true;
}

#endif

}  // namespace vorrel

#include "automation/image/pixel_chunks.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

namespace vorrel {

namespace {

constexpr int kChunkBytes = 16;

// One row of the template's bounding box as bytes, with the range of each:
// bytes of no compared pixel have the range 0..255, so a chunk copies
// whatever it covers without asking which bytes are compared. A pixel's
// rarity is kept at its first byte.
class RowBytes {
 public:
  RowBytes(std::int64_t firstByte, std::size_t size, int pixelBytes)
      : pixelBytes_(pixelBytes),
        first_(firstByte),
        low_(size, 0),
        high_(size, 255),
        used_(size, 0),
        rarity_(size, 255) {}

  // Back to no compared byte in begin..end, where the last row had them.
  void Clear(std::int64_t begin, std::int64_t end) {
    const std::size_t from = Local(begin), count = Local(end) - from;
    std::memset(low_.data() + from, 0, count);
    std::memset(high_.data() + from, 255, count);
    std::memset(used_.data() + from, 0, count);
    std::memset(rarity_.data() + from, 255, count);
  }

  void Add(const ComparedPixel& p) {
    const std::size_t at = Local(pixelBytes_ * std::int64_t{p.dx});
    for (int c = 0; c < 3; ++c) {
      low_[at + c] = p.low[c];
      high_[at + c] = static_cast<std::uint8_t>(p.low[c] + p.span[c]);
      used_[at + c] = 1;
    }
    rarity_[at] = p.rarity;
  }

  // The pixel once more, listed twice: both ranges must hold. False when
  // they exclude each other.
  bool AddAgain(const ComparedPixel& p) {
    const std::size_t at = Local(pixelBytes_ * std::int64_t{p.dx});
    for (int c = 0; c < 3; ++c) {
      low_[at + c] = std::max(low_[at + c], p.low[c]);
      high_[at + c] = std::min(high_[at + c], static_cast<std::uint8_t>(p.low[c] + p.span[c]));
      if (low_[at + c] > high_[at + c]) return false;
    }
    rarity_[at] = std::min(rarity_[at], p.rarity);
    return true;
  }

  // Byte positions count from the candidate position, as dx * pixelBytes does.
  bool Used(std::int64_t at) const { return used_[Local(at)] != 0; }

  // The chunk whose first byte is `at`, and the rarity of its rarest pixel.
  RangeChunk Chunk(std::int64_t at, std::uint8_t& rarity) const {
    RangeChunk chunk;
    const std::uint8_t* low = low_.data() + Local(at);
    const std::uint8_t* high = high_.data() + Local(at);
    const std::uint8_t* rarities = rarity_.data() + Local(at);
    std::uint8_t rarest = 255;
    for (int k = 0; k < kChunkBytes; ++k) {
      chunk.low[k] = low[k];
      chunk.span[k] = static_cast<std::uint8_t>(high[k] - low[k]);
      rarest = std::min(rarest, rarities[k]);
    }
    rarity = rarest;
    return chunk;
  }

 private:
  std::size_t Local(std::int64_t at) const { return static_cast<std::size_t>(at - first_); }

  int pixelBytes_;
  std::int64_t first_;
  std::vector<std::uint8_t> low_, high_, used_, rarity_;
};

bool Before(const ComparedPixel& a, const ComparedPixel& b) { return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx; }

void OrderByRarity(std::vector<RangeChunk>& chunks, const std::vector<std::uint8_t>& rarity) {
  const std::vector<std::uint32_t> order = SpreadByRarity(rarity.size(), [&](std::size_t i) { return rarity[i]; });
  std::vector<RangeChunk> ordered;
  ordered.reserve(order.size());
  for (std::uint32_t i : order) ordered.push_back(chunks[i]);
  chunks = std::move(ordered);
}

}  // namespace

Chunks CutIntoChunks(std::span<const ComparedPixel> pixels, int minDx, int maxDx, std::ptrdiff_t stride,
                     int pixelBytes) {
  const std::int64_t size = pixelBytes;
  Chunks out;
  // Row by row, each row by dx. A plain template and a prepared point list
  // come in that order already; any other list is sorted first.
  bool inOrder = true;
  for (std::size_t i = 1; i < pixels.size() && inOrder; ++i) inOrder = Before(pixels[i - 1], pixels[i]);
  std::vector<ComparedPixel> sorted;
  if (!inOrder) {
    sorted.assign(pixels.begin(), pixels.end());
    std::stable_sort(sorted.begin(), sorted.end(), Before);
    pixels = sorted;
  }
  const std::int64_t boxBegin = size * minDx, boxEnd = size * (std::int64_t{maxDx} + 1);
  RowBytes bytes(boxBegin, static_cast<std::size_t>(boxEnd - boxBegin), pixelBytes);
  std::vector<std::uint8_t> rarity;
  out.chunks.reserve(pixels.size() * 3 / kChunkBytes + 16);
  rarity.reserve(out.chunks.capacity());
  std::int64_t rowBegin = boxBegin, rowEnd = boxBegin;  // the compared bytes of the last row
  for (std::size_t first = 0; first < pixels.size();) {
    const std::int32_t dy = pixels[first].dy;
    bytes.Clear(rowBegin, rowEnd);
    rowBegin = size * pixels[first].dx;
    std::size_t end = first;
    for (; end < pixels.size() && pixels[end].dy == dy; ++end) {
      if (end > first && pixels[end].dx == pixels[end - 1].dx) {
        if (!bytes.AddAgain(pixels[end])) {
          out.satisfiable = false;
          out.chunks.clear();
          return out;
        }
      } else {
        bytes.Add(pixels[end]);
      }
    }
    rowEnd = size * pixels[end - 1].dx + 3;
    const std::ptrdiff_t rowOffset = static_cast<std::ptrdiff_t>(dy) * stride;
    for (std::int64_t at = rowBegin; at < rowEnd;) {
      if (!bytes.Used(at)) {
        ++at;
        continue;
      }
      // A chunk that would reach past the box ends at its edge instead;
      // the bytes it then covers again are simply compared twice.
      const std::int64_t from = std::min(at, boxEnd - kChunkBytes);
      std::uint8_t chunkRarity;
      out.chunks.push_back(bytes.Chunk(from, chunkRarity));
      out.chunks.back().offset = static_cast<std::int32_t>(rowOffset + from);
      rarity.push_back(chunkRarity);
      at = from + kChunkBytes;
    }
    first = end;
  }
  OrderByRarity(out.chunks, rarity);
  return out;
}

Chunks CutWholeBoxIntoChunks(std::span<const ComparedPixel> pixels, int width, std::ptrdiff_t stride,
                             int pixelBytes) {
  Chunks out;
  const std::size_t size = static_cast<std::size_t>(pixelBytes);
  const std::size_t columns = static_cast<std::size_t>(width);
  const std::size_t rowBytes = size * columns;
  const std::size_t perRow = (rowBytes + kChunkBytes - 1) / kChunkBytes;
  const std::size_t rows = pixels.size() / columns;
  // The last chunk of a row ends at its edge, comparing some bytes twice.
  const auto firstByte = [&](std::size_t k) { return std::min(k * kChunkBytes, rowBytes - kChunkBytes); };
  // Each chunk's rarity (its rarest pixel's) first, so that the chunks are
  // made straight into their places in the order.
  std::vector<std::uint8_t> rarity(rows * perRow);
  for (std::size_t row = 0; row < rows; ++row) {
    const ComparedPixel* p = pixels.data() + row * columns;
    for (std::size_t k = 0; k < perRow; ++k) {
      const std::size_t from = firstByte(k);
      std::uint8_t rarest = 255;
      for (std::size_t j = from / size; j <= (from + kChunkBytes - 1) / size; ++j)
        rarest = std::min(rarest, p[j].rarity);
      rarity[row * perRow + k] = rarest;
    }
  }
  const std::vector<std::uint32_t> order = SpreadByRarity(rarity.size(), [&](std::size_t i) { return rarity[i]; });
  std::vector<std::uint32_t> place(order.size());
  for (std::uint32_t j = 0; j < order.size(); ++j) place[order[j]] = j;
  out.chunks.resize(order.size());
  // One row's ranges as bytes; a fourth byte of a pixel takes any value.
  std::vector<std::uint8_t> low(rowBytes, 0), span(rowBytes, 255);
  for (std::size_t row = 0; row < rows; ++row) {
    const ComparedPixel* p = pixels.data() + row * columns;
    for (std::size_t j = 0; j < columns; ++j) {
      std::memcpy(low.data() + size * j, p[j].low, 3);
      std::memcpy(span.data() + size * j, p[j].span, 3);
    }
    const std::ptrdiff_t rowOffset =
        static_cast<std::ptrdiff_t>(p->dy) * stride + std::ptrdiff_t{p->dx} * static_cast<std::ptrdiff_t>(size);
    for (std::size_t k = 0; k < perRow; ++k) {
      const std::size_t from = firstByte(k);
      RangeChunk& chunk = out.chunks[place[row * perRow + k]];
      std::memcpy(chunk.low, low.data() + from, kChunkBytes);
      std::memcpy(chunk.span, span.data() + from, kChunkBytes);
      chunk.offset = static_cast<std::int32_t>(rowOffset + static_cast<std::ptrdiff_t>(from));
    }
  }
  return out;
}

#if defined(__x86_64__) || defined(__i386__)

__attribute__((target("sse2"))) bool ChunksInside(const std::uint8_t* candidate, const RangeChunk* chunks,
                                                  std::size_t count) {
  const __m128i zero = _mm_setzero_si128();
  // Unaligned loads of the ranges too: the 32-bit program's heap gives a
  // vector of chunks 8-byte alignment only, whatever alignas asks.
  for (std::size_t i = 0; i < count; ++i) {
    const RangeChunk& c = chunks[i];
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(candidate + c.offset));
    const __m128i outside = _mm_subs_epu8(_mm_sub_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.low))),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.span)));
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

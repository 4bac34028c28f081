#include "automation/image/pixel_rows.h"

#include <cstring>
#include <new>
#include <optional>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VORREL_PIXEL_ROWS_X86 1
#endif

namespace vorrel {
namespace {

std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

#ifdef VORREL_PIXEL_ROWS_X86
// Four pixels a step with one byte shuffle. Each store writes 16 bytes of
// which 12 are pixels; the 4 after them are written over by the next step,
// so the steps stop while 16 bytes still fit in the row. Returns the
// pixels done.
__attribute__((target("ssse3"))) int ConvertSsse3(const std::uint8_t* from, std::uint8_t* to, int width) {
  const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 6 <= width; x += 4, from += 16, to += 12) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), pick));
  }
  return x;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

// Four pixels at a time: 16 bytes in, 12 out as three words, so each
// pixel costs a few register operations instead of three byte stores.
// Little-endian words: byte 0 of a pixel is its blue.
void ConvertRow(const std::uint8_t* from, std::uint8_t* to, int width) {
  int x = 0;
#ifdef VORREL_PIXEL_ROWS_X86
  if (HasSsse3()) {
    x = ConvertSsse3(from, to, width);
    from += static_cast<std::size_t>(x) * 4;
    to += static_cast<std::size_t>(x) * 3;
  }
#endif
  for (; x + 4 <= width; x += 4, from += 16, to += 12) {
    const std::uint32_t p0 = Load(from), p1 = Load(from + 4), p2 = Load(from + 8), p3 = Load(from + 12);
    Store(to, (p0 & 0xFFFFFFu) | (p1 << 24));
    Store(to + 4, ((p1 >> 8) & 0xFFFFu) | (p2 << 16));
    Store(to + 8, ((p2 >> 16) & 0xFFu) | (p3 << 8));
  }
  for (; x < width; ++x, from += 4, to += 3) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
  }
}

}  // namespace

void ImageFromBgrx(const std::uint8_t* rows, std::size_t stride, int width, int height, Image& image) {
  if (width < 1 || height < 1) {
    image.width = image.height = 0;
    image.pixels.clear();
    return;
  }
  const std::optional<std::size_t> bytes = ImageByteCount(width, height);
  if (!bytes) throw std::bad_alloc();
  image.pixels.resize(*bytes);
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) ConvertRow(rows + static_cast<std::size_t>(y) * stride, image.At(0, y), width);
}

}  // namespace vorrel

// The vector forms of the row matcher. A pixel is 3 bytes, so a block of 16
// (SSE2) or 32 (AVX2) pixels is 3 vectors, compared byte by byte against
// range bytes repeating with period 3. (v - low) wraps around below low, so
// one unsigned max tells "inside" for both bounds. The byte results become a
// bit mask in which pixel i owns bits 3i..3i+2; a pixel matches when all
// three are set.
//
// Most blocks of a real capture hold no pixel of the first probe's colour,
// and turning bytes into pixels costs more than the compares. So a pair of
// blocks is first asked only whether any byte at all lies inside its
// channel's range (a byte-wise minimum over the six vectors of outside
// distances, one test): a pixel inside has all three bytes inside, so a
// pair with none is passed over after two vector operations per vector
// read. A pair that passes is asked once more with both probes (a byte
// inside for both at once); only pairs that pass that too get the exact
// pixel masks.
//
// Only plain C++ and intrinsics here: these functions are compiled for
// instruction sets the processor may not have, and must not instantiate
// library templates that other code could then share.
#include "automation/pixel_scan.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace vorrel {
namespace {

constexpr std::uint64_t kPixelBits = 0x249249249249ULL;  // bit 3i for i < 16

// Bit 3i set when all three bytes of pixel i are (16-pixel block).
inline std::uint64_t PixelMask(std::uint64_t byteMask) {
  return byteMask & (byteMask >> 1) & (byteMask >> 2) & kPixelBits;
}

inline int Emit(std::uint64_t pixelMask, int first, std::int32_t* hits, int n) {
  while (pixelMask != 0) {
    hits[n++] = first + __builtin_ctzll(pixelMask) / 3;
    pixelMask &= pixelMask - 1;
  }
  return n;
}

struct Sse2Probe {
  __m128i low[3];
  __m128i span[3];
};

__attribute__((target("sse2"))) Sse2Probe LoadSse2(const RangeProbe& probe) {
  Sse2Probe v;
  for (int k = 0; k < 3; ++k) {
    v.low[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(probe.low + 16 * k));
    v.span[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(probe.span + 16 * k));
  }
  return v;
}

// How far each byte of vector k of the block at q lies outside its
// channel's range: 0 exactly when inside.
__attribute__((target("sse2"))) inline __m128i OutsideSse2(const std::uint8_t* q, const Sse2Probe& v, int k) {
  const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k)), v.low[k]);
  return _mm_subs_epu8(d, v.span[k]);
}

// Whether any byte of the two blocks at q (32 pixels) lies inside.
__attribute__((target("sse2"))) inline bool AnyByteInsideSse2(const std::uint8_t* q, const Sse2Probe& v) {
  const __m128i a = _mm_min_epu8(_mm_min_epu8(OutsideSse2(q, v, 0), OutsideSse2(q, v, 1)), OutsideSse2(q, v, 2));
  const __m128i b =
      _mm_min_epu8(_mm_min_epu8(OutsideSse2(q + 48, v, 0), OutsideSse2(q + 48, v, 1)), OutsideSse2(q + 48, v, 2));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(a, b), _mm_setzero_si128())) != 0;
}

// As AnyByteInsideBothAvx2 below, for two blocks of 16 pixels.
__attribute__((target("sse2"))) inline bool AnyByteInsideBothSse2(const std::uint8_t* p, const Sse2Probe& a,
                                                                   const std::uint8_t* q, const Sse2Probe& b) {
  __m128i m = _mm_max_epu8(OutsideSse2(p, a, 0), OutsideSse2(q, b, 0));
  for (int k = 1; k < 3; ++k) m = _mm_min_epu8(m, _mm_max_epu8(OutsideSse2(p, a, k), OutsideSse2(q, b, k)));
  for (int k = 0; k < 3; ++k) m = _mm_min_epu8(m, _mm_max_epu8(OutsideSse2(p + 48, a, k), OutsideSse2(q + 48, b, k)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) != 0;
}

// Pixel mask of the 16 pixels at q.
__attribute__((target("sse2"))) inline std::uint64_t BlockSse2(const std::uint8_t* q, const Sse2Probe& v) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 3; ++k) {
    const __m128i inside = _mm_cmpeq_epi8(OutsideSse2(q, v, k), _mm_setzero_si128());
    mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(inside))) << (16 * k);
  }
  return PixelMask(mask);
}

struct Avx2Probe {
  __m256i low[3];
  __m256i span[3];
};

__attribute__((target("avx2"))) Avx2Probe LoadAvx2(const RangeProbe& probe) {
  Avx2Probe v;
  for (int k = 0; k < 3; ++k) {
    v.low[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(probe.low + 32 * k));
    v.span[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(probe.span + 32 * k));
  }
  return v;
}

// How far each byte of vector k of the block at q lies outside its
// channel's range: 0 exactly when inside.
__attribute__((target("avx2"))) inline __m256i OutsideAvx2(const std::uint8_t* q, const Avx2Probe& v, int k) {
  const __m256i d = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32 * k)), v.low[k]);
  return _mm256_subs_epu8(d, v.span[k]);
}

// Whether any byte of the two blocks at q (64 pixels) lies inside.
__attribute__((target("avx2"))) inline bool AnyByteInsideAvx2(const std::uint8_t* q, const Avx2Probe& v) {
  const __m256i a =
      _mm256_min_epu8(_mm256_min_epu8(OutsideAvx2(q, v, 0), OutsideAvx2(q, v, 1)), OutsideAvx2(q, v, 2));
  const __m256i b = _mm256_min_epu8(_mm256_min_epu8(OutsideAvx2(q + 96, v, 0), OutsideAvx2(q + 96, v, 1)),
                                    OutsideAvx2(q + 96, v, 2));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(a, b), _mm256_setzero_si256())) != 0;
}

// Whether, in the two blocks at p (first probe) and q (second probe), any
// byte lies inside for both probes at once: a candidate that matches both
// has three such bytes. Where the first probe's colour is all over (text),
// this passes over most pairs before any pixel mask is made.
__attribute__((target("avx2"))) inline bool AnyByteInsideBothAvx2(const std::uint8_t* p, const Avx2Probe& a,
                                                                   const std::uint8_t* q, const Avx2Probe& b) {
  __m256i m = _mm256_max_epu8(OutsideAvx2(p, a, 0), OutsideAvx2(q, b, 0));
  for (int k = 1; k < 3; ++k) m = _mm256_min_epu8(m, _mm256_max_epu8(OutsideAvx2(p, a, k), OutsideAvx2(q, b, k)));
  for (int k = 0; k < 3; ++k)
    m = _mm256_min_epu8(m, _mm256_max_epu8(OutsideAvx2(p + 96, a, k), OutsideAvx2(q + 96, b, k)));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(m, _mm256_setzero_si256())) != 0;
}

// Pixel masks of the 32 pixels at q: pixels 0..15 in `low`, 16..31 in `high`.
__attribute__((target("avx2"))) inline void BlockAvx2(const std::uint8_t* q, const Avx2Probe& v, std::uint64_t& low,
                                                      std::uint64_t& high) {
  std::uint32_t m[3];
  for (int k = 0; k < 3; ++k)
    m[k] = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(OutsideAvx2(q, v, k), _mm256_setzero_si256())));
  // Bytes 0..47 hold pixels 0..15, bytes 48..95 pixels 16..31.
  low = PixelMask(m[0] | static_cast<std::uint64_t>(m[1] & 0xFFFF) << 32);
  high = PixelMask((m[1] >> 16) | static_cast<std::uint64_t>(m[2]) << 16);
}

}  // namespace

__attribute__((target("sse2"))) int MatchRowSse2(const RangeProbe& first, const RangeProbe& second, int count,
                                                  std::int32_t* hits) {
  const Sse2Probe a = LoadSse2(first), b = LoadSse2(second);
  int n = 0;
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    // After each pair of blocks, skip the following pairs that cannot match.
    if ((x & 31) == 0)
      while (x + 32 <= count && (!AnyByteInsideSse2(first.row + 3 * x, a) ||
                                 !AnyByteInsideBothSse2(first.row + 3 * x, a, second.row + 3 * x, b)))
        x += 32;
    if (x + 16 > count) break;
    std::uint64_t mask = BlockSse2(first.row + 3 * x, a);
    if (mask == 0) continue;
    mask &= BlockSse2(second.row + 3 * x, b);
    n = Emit(mask, x, hits, n);
  }
  return MatchRowTail(first, second, x, count, hits, n);
}

__attribute__((target("avx2"))) int MatchRowAvx2(const RangeProbe& first, const RangeProbe& second, int count,
                                                  std::int32_t* hits) {
  const Avx2Probe a = LoadAvx2(first), b = LoadAvx2(second);
  int n = 0;
  int x = 0;
  for (; x + 32 <= count; x += 32) {
    // At each pair of blocks, skip the pairs that cannot match.
    if ((x & 63) == 0)
      while (x + 64 <= count && (!AnyByteInsideAvx2(first.row + 3 * x, a) ||
                                 !AnyByteInsideBothAvx2(first.row + 3 * x, a, second.row + 3 * x, b)))
        x += 64;
    if (x + 32 > count) break;
    std::uint64_t low, high;
    BlockAvx2(first.row + 3 * x, a, low, high);
    if ((low | high) == 0) continue;
    std::uint64_t low2, high2;
    BlockAvx2(second.row + 3 * x, b, low2, high2);
    n = Emit(low & low2, x, hits, n);
    n = Emit(high & high2, x + 16, hits, n);
  }
  return MatchRowTail(first, second, x, count, hits, n);
}

}  // namespace vorrel

#endif

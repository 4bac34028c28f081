// The vector forms of the row matcher. A pixel is 3 bytes, so a block of 16
// (SSE2) or 32 (AVX2) pixels is 3 vectors, compared byte by byte against
// range bytes repeating with period 3. (v - low) wraps around below low, so
// one unsigned max tells "inside" for both bounds. The byte results become a
// bit mask in which pixel i owns bits 3i..3i+2; a pixel matches when all
// three are set. Most blocks of a real capture have no match and cost a test
// of one word.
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

// Appends the pixels of a 16-pixel block whose three channel bits are set.
inline int EmitBlock(std::uint64_t byteMask, int first, std::int32_t* hits, int n) {
  std::uint64_t m = byteMask & (byteMask >> 1) & (byteMask >> 2) & kPixelBits;
  while (m != 0) {
    hits[n++] = first + __builtin_ctzll(m) / 3;
    m &= m - 1;
  }
  return n;
}

inline int ScalarTail(const std::uint8_t* row, int from, int count, const std::uint8_t low[3],
                      const std::uint8_t span[3], std::int32_t* hits, int n) {
  const int added = MatchRowScalar(row + 3 * from, count - from, low, span, hits + n);
  for (int i = n; i < n + added; ++i) hits[i] += from;
  return n + added;
}

void RepeatChannels(const std::uint8_t low[3], const std::uint8_t span[3], std::uint8_t* lows,
                    std::uint8_t* spans, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    lows[i] = low[i % 3];
    spans[i] = span[i % 3];
  }
}

}  // namespace

__attribute__((target("sse2"))) int MatchRowSse2(const std::uint8_t* row, int count, const std::uint8_t low[3],
                                                  const std::uint8_t span[3], std::int32_t* hits) {
  alignas(16) std::uint8_t lows[48];
  alignas(16) std::uint8_t spans[48];
  RepeatChannels(low, span, lows, spans, 48);
  __m128i lo[3], sp[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(lows + 16 * k));
    sp[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(spans + 16 * k));
  }
  int n = 0;
  int x = 0;
  for (; x + 16 <= count; x += 16) {
    const std::uint8_t* q = row + 3 * x;
    std::uint64_t mask = 0;
    for (int k = 0; k < 3; ++k) {
      const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k)), lo[k]);
      const __m128i inside = _mm_cmpeq_epi8(_mm_max_epu8(d, sp[k]), sp[k]);
      mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(inside))) << (16 * k);
    }
    if (mask != 0) n = EmitBlock(mask, x, hits, n);
  }
  return ScalarTail(row, x, count, low, span, hits, n);
}

__attribute__((target("avx2"))) int MatchRowAvx2(const std::uint8_t* row, int count, const std::uint8_t low[3],
                                                  const std::uint8_t span[3], std::int32_t* hits) {
  alignas(32) std::uint8_t lows[96];
  alignas(32) std::uint8_t spans[96];
  RepeatChannels(low, span, lows, spans, 96);
  __m256i lo[3], sp[3];
  for (int k = 0; k < 3; ++k) {
    lo[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lows + 32 * k));
    sp[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(spans + 32 * k));
  }
  int n = 0;
  int x = 0;
  for (; x + 32 <= count; x += 32) {
    const std::uint8_t* q = row + 3 * x;
    std::uint32_t m[3];
    for (int k = 0; k < 3; ++k) {
      const __m256i d = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32 * k)), lo[k]);
      m[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(d, sp[k]), sp[k])));
    }
    if ((m[0] | m[1] | m[2]) == 0) continue;
    // Bytes 0..47 hold pixels 0..15, bytes 48..95 pixels 16..31.
    n = EmitBlock(m[0] | static_cast<std::uint64_t>(m[1] & 0xFFFF) << 32, x, hits, n);
    n = EmitBlock((m[1] >> 16) | static_cast<std::uint64_t>(m[2]) << 16, x + 16, hits, n);
  }
  return ScalarTail(row, x, count, low, span, hits, n);
}

}  // namespace vorrel

#endif

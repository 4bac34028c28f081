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
// inside for both at once: the larger of its two outside distances is 0);
// only pairs that pass that too get the exact pixel mask, of both probes at
// once, so one compare and one mask per vector serve both.
//
// A run's last candidates, fewer than a block, are a block that ends at the
// run's end, reaching back over candidates already done, whose bits are
// dropped; only runs shorter than a block go the scalar way.
//
// Only plain C++ and intrinsics here: these functions are compiled for
// instruction sets the processor may not have, and must not instantiate
// library templates that other code could then share.
#include "automation/image/pixel_scan.h"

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

// How far each byte of vector k of the block at q lies outside its
// channel's range: 0 exactly when inside. The ranges are read from the
// RangeProbe where they are needed, not copied into registers first: twelve
// range vectors do not fit in the registers with the rest, and a copy to
// the stack at every call cost as much as scanning a short row. They are
// read as unaligned: a 32-bit Windows program's heap and thread stacks keep
// 8 and 4 bytes of alignment, whatever the type asks for.
__attribute__((target("sse2"))) inline __m128i OutsideSse2(const std::uint8_t* q, const RangeProbe& v, int k) {
  const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(v.low + 16 * k)));
  return _mm_subs_epu8(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(v.span + 16 * k)));
}

// Whether any byte of the two blocks at q (32 pixels) lies inside.
__attribute__((target("sse2"))) inline bool AnyByteInsideSse2(const std::uint8_t* q, const RangeProbe& v) {
  const __m128i a = _mm_min_epu8(_mm_min_epu8(OutsideSse2(q, v, 0), OutsideSse2(q, v, 1)), OutsideSse2(q, v, 2));
  const __m128i b =
      _mm_min_epu8(_mm_min_epu8(OutsideSse2(q + 48, v, 0), OutsideSse2(q + 48, v, 1)), OutsideSse2(q + 48, v, 2));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(a, b), _mm_setzero_si128())) != 0;
}

// As AnyByteInsideBothAvx2 below, for two blocks of 16 pixels.
__attribute__((target("sse2"))) inline bool AnyByteInsideBothSse2(const std::uint8_t* p, const RangeProbe& a,
                                                                   const std::uint8_t* q, const RangeProbe& b) {
  __m128i m = _mm_max_epu8(OutsideSse2(p, a, 0), OutsideSse2(q, b, 0));
  for (int k = 1; k < 3; ++k) m = _mm_min_epu8(m, _mm_max_epu8(OutsideSse2(p, a, k), OutsideSse2(q, b, k)));
  for (int k = 0; k < 3; ++k) m = _mm_min_epu8(m, _mm_max_epu8(OutsideSse2(p + 48, a, k), OutsideSse2(q + 48, b, k)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) != 0;
}

// Pixel mask of the 16 pixels at p (first probe) and q (second probe):
// bit 3i set when pixel i matches both.
__attribute__((target("sse2"))) inline std::uint64_t BothSse2(const std::uint8_t* p, const RangeProbe& a,
                                                               const std::uint8_t* q, const RangeProbe& b) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 3; ++k) {
    const __m128i outside = _mm_max_epu8(OutsideSse2(p, a, k), OutsideSse2(q, b, k));
    const __m128i inside = _mm_cmpeq_epi8(outside, _mm_setzero_si128());
    mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(inside))) << (16 * k);
  }
  return PixelMask(mask);
}

// How far each byte of vector k of the block at q lies outside its
// channel's range: 0 exactly when inside.
__attribute__((target("avx2"))) inline __m256i OutsideAvx2(const std::uint8_t* q, const RangeProbe& v, int k) {
  const __m256i d = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32 * k)),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v.low + 32 * k)));
  return _mm256_subs_epu8(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v.span + 32 * k)));
}

// Whether any byte of the block at q (32 pixels) lies inside.
__attribute__((target("avx2"))) inline bool AnyByteInsideBlockAvx2(const std::uint8_t* q, const RangeProbe& v) {
  const __m256i m =
      _mm256_min_epu8(_mm256_min_epu8(OutsideAvx2(q, v, 0), OutsideAvx2(q, v, 1)), OutsideAvx2(q, v, 2));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(m, _mm256_setzero_si256())) != 0;
}

// Whether any byte of the two blocks at q (64 pixels) lies inside.
__attribute__((target("avx2"))) inline bool AnyByteInsideAvx2(const std::uint8_t* q, const RangeProbe& v) {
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
__attribute__((target("avx2"))) inline bool AnyByteInsideBothAvx2(const std::uint8_t* p, const RangeProbe& a,
                                                                   const std::uint8_t* q, const RangeProbe& b) {
  __m256i m = _mm256_max_epu8(OutsideAvx2(p, a, 0), OutsideAvx2(q, b, 0));
  for (int k = 1; k < 3; ++k) m = _mm256_min_epu8(m, _mm256_max_epu8(OutsideAvx2(p, a, k), OutsideAvx2(q, b, k)));
  for (int k = 0; k < 3; ++k)
    m = _mm256_min_epu8(m, _mm256_max_epu8(OutsideAvx2(p + 96, a, k), OutsideAvx2(q + 96, b, k)));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(m, _mm256_setzero_si256())) != 0;
}

// The same for one block of 32 pixels.
__attribute__((target("avx2"))) inline bool AnyByteInsideBothBlockAvx2(const std::uint8_t* p, const RangeProbe& a,
                                                                        const std::uint8_t* q, const RangeProbe& b) {
  __m256i m = _mm256_max_epu8(OutsideAvx2(p, a, 0), OutsideAvx2(q, b, 0));
  for (int k = 1; k < 3; ++k) m = _mm256_min_epu8(m, _mm256_max_epu8(OutsideAvx2(p, a, k), OutsideAvx2(q, b, k)));
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(m, _mm256_setzero_si256())) != 0;
}

// Pixel masks of the 32 pixels at p (first probe) and q (second probe):
// pixels 0..15 in `low`, 16..31 in `high`, bit 3i set when both match.
__attribute__((target("avx2"))) inline void BothAvx2(const std::uint8_t* p, const RangeProbe& a, const std::uint8_t* q,
                                                     const RangeProbe& b, std::uint64_t& low, std::uint64_t& high) {
  std::uint32_t m[3];
  for (int k = 0; k < 3; ++k) {
    const __m256i outside = _mm256_max_epu8(OutsideAvx2(p, a, k), OutsideAvx2(q, b, k));
    m[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(outside, _mm256_setzero_si256())));
  }
  // Bytes 0..47 hold pixels 0..15, bytes 48..95 pixels 16..31.
  low = PixelMask(m[0] | static_cast<std::uint64_t>(m[1] & 0xFFFF) << 32);
  high = PixelMask((m[1] >> 16) | static_cast<std::uint64_t>(m[2]) << 16);
}

// The pixel bits of the pixels from `skip` on (skip < 16).
inline std::uint64_t From(std::uint64_t mask, int skip) { return mask & (~std::uint64_t{0} << (3 * skip)); }

}  // namespace

__attribute__((target("sse2"))) int MatchRowSse2(const RangeProbe& first, const RangeProbe& second,
                                                  const ColumnRun* runs, int runCount, std::int32_t* hits) {
  const RangeProbe &a = first, &b = second;
  int n = 0;
  for (int r = 0; r < runCount; ++r) {
    int x = runs[r].first;
    const int end = runs[r].last + 1;
    if (end - x < 16) {
      n = MatchRowTail(first, second, x, end, hits, n);
      continue;
    }
    while (x + 32 <= end) {
      if (AnyByteInsideSse2(first.row + 3 * x, a) &&
          AnyByteInsideBothSse2(first.row + 3 * x, a, second.row + 3 * x, b)) {
        n = Emit(BothSse2(first.row + 3 * x, a, second.row + 3 * x, b), x, hits, n);
        n = Emit(BothSse2(first.row + 3 * (x + 16), a, second.row + 3 * (x + 16), b), x + 16, hits, n);
      }
      x += 32;
    }
    // One or two blocks left, the last reaching back over candidates done.
    while (x < end) {
      const int at = x + 16 <= end ? x : end - 16, skip = x - at;
      x = at + 16;
      n = Emit(From(BothSse2(first.row + 3 * at, a, second.row + 3 * at, b), skip), at, hits, n);
    }
  }
  return n;
}

__attribute__((target("avx2"))) int MatchRowAvx2(const RangeProbe& first, const RangeProbe& second,
                                                  const ColumnRun* runs, int runCount, std::int32_t* hits) {
  const RangeProbe &a = first, &b = second;
  int n = 0;
  std::uint64_t low, high;
  for (int r = 0; r < runCount; ++r) {
    int x = runs[r].first;
    const int end = runs[r].last + 1;
    if (end - x < 32) {
      n = MatchRowTail(first, second, x, end, hits, n);
      continue;
    }
    while (x + 64 <= end) {
      if (AnyByteInsideAvx2(first.row + 3 * x, a) &&
          AnyByteInsideBothAvx2(first.row + 3 * x, a, second.row + 3 * x, b)) {
        BothAvx2(first.row + 3 * x, a, second.row + 3 * x, b, low, high);
        n = Emit(high, x + 16, hits, Emit(low, x, hits, n));
        BothAvx2(first.row + 3 * (x + 32), a, second.row + 3 * (x + 32), b, low, high);
        n = Emit(high, x + 48, hits, Emit(low, x + 32, hits, n));
      }
      x += 64;
    }
    // One or two blocks left, the last reaching back over candidates done.
    while (x < end) {
      const int at = x + 32 <= end ? x : end - 32, skip = x - at;
      x = at + 32;
      if (!AnyByteInsideBlockAvx2(first.row + 3 * at, a) ||
          !AnyByteInsideBothBlockAvx2(first.row + 3 * at, a, second.row + 3 * at, b))
        continue;
      BothAvx2(first.row + 3 * at, a, second.row + 3 * at, b, low, high);
      if (skip >= 16)
        low = 0, high = From(high, skip - 16);
      else if (skip > 0)
        low = From(low, skip);
      n = Emit(high, at + 16, hits, Emit(low, at, hits, n));
    }
  }
  return n;
}

// 4-byte pixels (a capture surface's): a vector holds whole pixels, so the
// range is one vector repeated and a pixel's match is one 32-bit lane; the
// probe's range takes any fourth byte, so a pixel is inside exactly when its
// lane of outside distances is 0. A block (16 pixels for SSE2, 32 for AVX2,
// four vectors each) is first tested against the first probe alone, pixel
// by pixel: most blocks of a capture hold no pixel of its colour and are
// passed over after that; the others get the second probe's distances too,
// and the exact mask of both, a bit a pixel.
//
// The row functions realign the stack on entry (force_align_arg_pointer):
// they keep vectors in arrays, and a 32-bit Windows thread's stack is only
// sure to be 4-byte aligned.
namespace {

__attribute__((target("sse2"))) inline __m128i Outside4Sse2(const std::uint8_t* q, __m128i low, __m128i span) {
  return _mm_subs_epu8(_mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), low), span);
}

// Bit i set when pixel i of the 16 at p (first probe) and q (second)
// matches both. `range`: the first probe's low and span, then the second's.
__attribute__((target("sse2"))) inline std::uint32_t Block4Sse2(const std::uint8_t* p, const std::uint8_t* q,
                                                                 const __m128i range[4]) {
  const __m128i zero = _mm_setzero_si128();
  __m128i first[4];
  __m128i any = zero;
  for (int k = 0; k < 4; ++k) {
    first[k] = Outside4Sse2(p + 16 * k, range[0], range[1]);
    any = _mm_or_si128(any, _mm_cmpeq_epi32(first[k], zero));
  }
  if (_mm_movemask_epi8(any) == 0) return 0;
  std::uint32_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i outside = _mm_max_epu8(first[k], Outside4Sse2(q + 16 * k, range[2], range[3]));
    const int lanes = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(outside, zero)));
    mask |= static_cast<std::uint32_t>(lanes) << (4 * k);
  }
  return mask;
}

inline int EmitBits(std::uint32_t mask, int first, std::int32_t* hits, int n) {
  while (mask != 0) {
    hits[n++] = first + __builtin_ctz(mask);
    mask &= mask - 1;
  }
  return n;
}

__attribute__((target("avx2"))) inline __m256i Outside4Avx2(const std::uint8_t* q, __m256i low, __m256i span) {
  return _mm256_subs_epu8(_mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), low), span);
}

// The same for the 32 pixels at p and q.
__attribute__((target("avx2"))) inline std::uint32_t Block4Avx2(const std::uint8_t* p, const std::uint8_t* q,
                                                                 const __m256i range[4]) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i first[4];
  __m256i any = zero;
  for (int k = 0; k < 4; ++k) {
    first[k] = Outside4Avx2(p + 32 * k, range[0], range[1]);
    any = _mm256_or_si256(any, _mm256_cmpeq_epi32(first[k], zero));
  }
  if (_mm256_testz_si256(any, any)) return 0;
  std::uint32_t mask = 0;
  for (int k = 0; k < 4; ++k) {
    const __m256i outside = _mm256_max_epu8(first[k], Outside4Avx2(q + 32 * k, range[2], range[3]));
    const int lanes = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(outside, zero)));
    mask |= static_cast<std::uint32_t>(lanes) << (8 * k);
  }
  return mask;
}

}  // namespace

__attribute__((target("sse2"), force_align_arg_pointer)) int MatchRow4Sse2(const RangeProbe& first,
                                                                            const RangeProbe& second,
                                                                            const ColumnRun* runs, int runCount,
                                                                            std::int32_t* hits) {
  constexpr int kBlock = 16;
  const __m128i range[4] = {_mm_load_si128(reinterpret_cast<const __m128i*>(first.low)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(first.span)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(second.low)),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(second.span))};
  int n = 0;
  for (int r = 0; r < runCount; ++r) {
    int x = runs[r].first;
    const int end = runs[r].last + 1;
    if (end - x < kBlock) {
      n = MatchRowTail(first, second, x, end, hits, n);
      continue;
    }
    while (x < end) {
      // The last block ends at the run's end, reaching back over
      // candidates done, whose bits are dropped.
      const int at = x + kBlock <= end ? x : end - kBlock, skip = x - at;
      x = at + kBlock;
      const std::ptrdiff_t offset = 4 * static_cast<std::ptrdiff_t>(at);
      const std::uint32_t mask = Block4Sse2(first.row + offset, second.row + offset, range);
      if (mask != 0) n = EmitBits(mask & (~0u << skip), at, hits, n);
    }
  }
  return n;
}

__attribute__((target("avx2"), force_align_arg_pointer)) int MatchRow4Avx2(const RangeProbe& first,
                                                                            const RangeProbe& second,
                                                                            const ColumnRun* runs, int runCount,
                                                                            std::int32_t* hits) {
  constexpr int kBlock = 32;
  const __m256i range[4] = {_mm256_load_si256(reinterpret_cast<const __m256i*>(first.low)),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(first.span)),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(second.low)),
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(second.span))};
  int n = 0;
  for (int r = 0; r < runCount; ++r) {
    int x = runs[r].first;
    const int end = runs[r].last + 1;
    if (end - x < kBlock) {
      n = MatchRow4Sse2(first, second, &runs[r], 1, hits + n) + n;
      continue;
    }
    while (x < end) {
      const int at = x + kBlock <= end ? x : end - kBlock, skip = x - at;
      x = at + kBlock;
      const std::ptrdiff_t offset = 4 * static_cast<std::ptrdiff_t>(at);
      const std::uint32_t mask = Block4Avx2(first.row + offset, second.row + offset, range);
      if (mask != 0) n = EmitBits(mask & (~0u << skip), at, hits, n);
    }
  }
  return n;
}

}  // namespace vorrel

#endif

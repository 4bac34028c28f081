/*
 * Tests a row's pixels one at a time against byte ranges, and picks the row matcher that suits the
 * processor.
 */
#include "automation/pixel_scan.h"

namespace vorrel {

int MatchRowScalar(const std::uint8_t* row, int count, const std::uint8_t low[3], const std::uint8_t span[3],
                   std::int32_t* hits) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = row + 3 * i;
    // Bytes below low wrap to large values: with low 10 and span 5, 8 gives 254 and fails, 15
    // gives 5 and passes.
    if (static_cast<std::uint8_t>(p[0] - low[0]) <= span[0] && static_cast<std::uint8_t>(p[1] - low[1]) <= span[1] &&
        static_cast<std::uint8_t>(p[2] - low[2]) <= span[2]) {
      hits[n++] = i;
    }
  }
  return n;
}

#if defined(__x86_64__) || defined(__i386__)

bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

RowMatcher BestRowMatcher() {
  // Initialised on the first call only, so later calls skip the processor query.
  static const RowMatcher best = ProcessorHasAvx2() ? MatchRowAvx2 : MatchRowSse2;
  return best;
}

#else

bool ProcessorHasAvx2() { return false; }
RowMatcher BestRowMatcher() { return MatchRowScalar; }

#endif

}  // namespace vorrel

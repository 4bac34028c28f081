/*
 * Sets up the colour ranges that the row matchers compare against, matches candidates one by one,
 * and picks the matcher for a pixel size and processor.
 */
#include "automation/image/pixel_scan.h"

#include <cstddef>

namespace vorrel {

namespace {

// The cast back to a byte makes values below low wrap high: with low 100 and span 10, byte 99
// gives 255 and fails, 110 gives 10 and passes.
bool Inside(const RangeProbe& probe, int i) {
  const std::uint8_t* p = probe.row + static_cast<std::ptrdiff_t>(probe.pixelBytes) * i;
  return static_cast<std::uint8_t>(p[0] - probe.low[0]) <= probe.span[0] &&
         static_cast<std::uint8_t>(p[1] - probe.low[1]) <= probe.span[1] &&
         static_cast<std::uint8_t>(p[2] - probe.low[2]) <= probe.span[2];
}

}  // namespace

void RangeProbe::SetRange(const std::uint8_t lowBgr[3], const std::uint8_t spanBgr[3], int bytes) {
  pixelBytes = bytes;
  for (int i = 0; i < 128; ++i) {
    const int c = i % bytes;
    // A fourth byte takes any value: the vector forms then test a pixel
    // as one 32-bit lane.
    low[i] = c < 3 ? lowBgr[c] : 0;
    span[i] = c < 3 ? spanBgr[c] : 255;
  }
}

int MatchRowScalar(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                   std::int32_t* hits) {
  int n = 0;
  // n carries over, so each run's hits follow those of the run before.
  for (int r = 0; r < runCount; ++r) n = MatchRowTail(first, second, runs[r].first, runs[r].last + 1, hits, n);
  return n;
}

int MatchRowTail(const RangeProbe& first, const RangeProbe& second, int from, int end, std::int32_t* hits, int n) {
  for (int i = from; i < end; ++i) {
    if (Inside(first, i) && Inside(second, i)) hits[n++] = i;
  }
  return n;
}

#if defined(__x86_64__) || defined(__i386__)

bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

// The probes must be set for the same pixelBytes, since the vector forms step by a fixed size.
RowMatcher BestRowMatcher(int pixelBytes) {
  static const bool avx2 = ProcessorHasAvx2();
  if (pixelBytes == 4) return avx2 ? MatchRow4Avx2 : MatchRow4Sse2;
  return avx2 ? MatchRowAvx2 : MatchRowSse2;
}

#else

bool ProcessorHasAvx2() { return false; }
// Inside steps by the probe's own pixelBytes, so one matcher serves both sizes.
RowMatcher BestRowMatcher(int) { return MatchRowScalar; }

#endif

}  // namespace vorrel

// The innermost loop of the pixel searches: at which positions of a row of
// candidates two template pixels both lie within their colour ranges. It
// runs over nearly every byte of a capture, so it has SSE2 and AVX2 forms;
// the processor decides at run time.
#pragma once

#include <cstdint>

namespace vorrel {

// One template pixel as seen from a row of candidates: candidate i puts it
// at the pixel at row + pixelBytes * i, which matches when each of its first
// three bytes b[c] has (uint8)(b[c] - low[c]) <= span[c]. The range is held
// repeated for 32 pixels so that the vector forms load it as it is: a search
// sets it once and then only moves `row` from one row of candidates to the
// next. Of 4-byte pixels the fourth byte is never compared.
struct RangeProbe {
  const std::uint8_t* row = nullptr;
  alignas(32) std::uint8_t low[128] = {};
  alignas(32) std::uint8_t span[128] = {};
  int pixelBytes = 3;  // 3, or 4 (a capture surface's pixels)

  // The range of one pixel, bytes blue, green, red, for pixels of
  // `bytes` bytes.
  void SetRange(const std::uint8_t lowBgr[3], const std::uint8_t spanBgr[3], int bytes = 3);
};

// A run of candidates of one row: columns first..last, inclusive.
struct ColumnRun {
  int first = 0, last = 0;
};

// Writes to `hits`, in increasing order, the candidates of the runs at
// which both probes match, and returns how many there are. The runs are in
// increasing order and do not overlap; `hits` holds as many entries as they
// have candidates. The second probe is only looked at where the first
// matches. A whole row of candidates, run after run, is one call: the vector
// forms set up their ranges once for all of it.
using RowMatcher = int (*)(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                           std::int32_t* hits);

int MatchRowScalar(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                   std::int32_t* hits);
// The candidates from..end-1 the scalar way, appended to the n hits
// already found; returns the new total. The vector forms end runs with it.
int MatchRowTail(const RangeProbe& first, const RangeProbe& second, int from, int end, std::int32_t* hits, int n);
int MatchRowSse2(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                 std::int32_t* hits);
int MatchRowAvx2(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                 std::int32_t* hits);
// The same for 4-byte pixels (probes set for them).
int MatchRow4Sse2(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                  std::int32_t* hits);
int MatchRow4Avx2(const RangeProbe& first, const RangeProbe& second, const ColumnRun* runs, int runCount,
                  std::int32_t* hits);

bool ProcessorHasAvx2();

// For pixels of `pixelBytes` (3 or 4) bytes: AVX2 where the processor has
// it, SSE2 otherwise.
RowMatcher BestRowMatcher(int pixelBytes = 3);

}  // namespace vorrel

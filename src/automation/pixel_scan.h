// The innermost loop of the pixel searches: at which positions of a row of
// candidates two template pixels both lie within their colour ranges. It
// runs over nearly every byte of a capture, so it has SSE2 and AVX2 forms;
// the processor decides at run time.
#pragma once

#include <cstdint>

namespace vorrel {

// One template pixel as seen from a row of candidates: candidate i puts it
// at the 3 bytes at row + 3 * i, which match when every byte b[c] has
// (uint8)(b[c] - low[c]) <= span[c].
struct RangeProbe {
  const std::uint8_t* row = nullptr;
  std::uint8_t low[3] = {0, 0, 0};
  std::uint8_t span[3] = {0, 0, 0};
};

// Writes to `hits`, in increasing order, the candidates i < count at which
// both probes match, and returns how many there are. `hits` holds `count`
// entries. The second probe is only looked at where the first matches.
using RowMatcher = int (*)(const RangeProbe& first, const RangeProbe& second, int count, std::int32_t* hits);

int MatchRowScalar(const RangeProbe& first, const RangeProbe& second, int count, std::int32_t* hits);
int MatchRowSse2(const RangeProbe& first, const RangeProbe& second, int count, std::int32_t* hits);
int MatchRowAvx2(const RangeProbe& first, const RangeProbe& second, int count, std::int32_t* hits);

bool ProcessorHasAvx2();

// AVX2 where the processor has it, SSE2 otherwise.
RowMatcher BestRowMatcher();

}  // namespace vorrel

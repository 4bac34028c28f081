// The innermost loop of the pixel searches: which pixels of one row segment
// lie within one colour range. It runs over nearly every byte of a capture,
// so it has SSE2 and AVX2 forms; the processor decides at run time.
#pragma once

#include <cstdint>

namespace vorrel {

// Writes to `hits`, in increasing order, the indices i < count whose pixel
// (3 bytes at row + 3 * i) has every byte b[c] with
// (uint8)(b[c] - low[c]) <= span[c], and returns how many there are. `hits`
// holds `count` entries.
using RowMatcher = int (*)(const std::uint8_t* row, int count, const std::uint8_t low[3],
                           const std::uint8_t span[3], std::int32_t* hits);

int MatchRowScalar(const std::uint8_t* row, int count, const std::uint8_t low[3], const std::uint8_t span[3],
                   std::int32_t* hits);
int MatchRowSse2(const std::uint8_t* row, int count, const std::uint8_t low[3], const std::uint8_t span[3],
                 std::int32_t* hits);
int MatchRowAvx2(const std::uint8_t* row, int count, const std::uint8_t low[3], const std::uint8_t span[3],
                 std::int32_t* hits);

bool ProcessorHasAvx2();

// AVX2 where the processor has it, SSE2 otherwise.
RowMatcher BestRowMatcher();

}  // namespace vorrel

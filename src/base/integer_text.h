// Reading integers the way the user's numbers are read everywhere: leading
// white space skipped, an optional sign, then decimal digits up to the first
// other character; no digits read 0 ("12abc" is 12, "abc" is 0).
#pragma once

#include <cstdint>
#include <string_view>

namespace vorrel {

// Values beyond the 64-bit range saturate instead of wrapping.
int64_t ReadInteger(std::string_view text);

// The same, clamped to the 32-bit range that window coordinates, counts and
// handles-as-numbers use.
int32_t ReadInteger32(std::string_view text);

}  // namespace vorrel

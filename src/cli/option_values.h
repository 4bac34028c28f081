// Reading the values of command-line options: whole numbers written
// plainly, nothing before or after them.
#pragma once

#include <string>

namespace vorrel {

// True with `value` set when `text` is a decimal whole number (an optional
// sign, digits) within [low, high].
bool ReadWholeOption(const std::string& text, long long low, long long high, long long& value);

}  // namespace vorrel

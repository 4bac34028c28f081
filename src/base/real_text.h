// Real numbers as the user sees them: at most 13 significant digits, no
// trailing zeros, no decimal point for whole values (2.5, 3, 0.5).
#pragma once

#include <string>

namespace vorrel {

std::string FormatReal(double value);

}  // namespace vorrel

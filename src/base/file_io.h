// Whole-file reads and writes by UTF-8 path (wide paths on Windows).
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

// On failure returns false and sets `error` to a short reason.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Writes through a temporary file beside the target and renames it over the
// target, so a failed write never leaves a half-written file behind.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vorrel

// Script files hold the action area's text byte for byte in code page 936.
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

// The file's bytes up to the first zero byte, as UTF-8 text.
std::string DecodeScriptBytes(std::string_view fileBytes);

// Reads a script file; false with `error` set when it cannot be read.
bool ReadScriptFile(const std::string& path, std::string& script, std::string& error);

}  // namespace vorrel

// UTF-8 <-> the wide strings of the Windows API (wchar_t is 16 bits there).
#pragma once

#include <string>
#include <string_view>

#include "base/text_codec.h"

namespace vorrel {

inline std::wstring Widen(std::string_view utf8) {
  const std::u16string u16 = Utf8ToUtf16(utf8);
  return std::wstring(u16.begin(), u16.end());
}

inline std::string Narrow(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

}  // namespace vorrel

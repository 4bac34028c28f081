// Code page 936 through the system's own converters.
#include <windows.h>

#include "base/text_codec.h"

namespace vorrel {

namespace {
constexpr UINT kCodePage936 = 936;
}

std::string Cp936ToUtf8(std::string_view cp936) {
  if (cp936.empty()) return {};
  const int n = MultiByteToWideChar(kCodePage936, 0, cp936.data(), static_cast<int>(cp936.size()),
                                    nullptr, 0);
  std::u16string wide(n, u'\0');
  MultiByteToWideChar(kCodePage936, 0, cp936.data(), static_cast<int>(cp936.size()),
                      reinterpret_cast<wchar_t*>(wide.data()), n);
  return Utf16ToUtf8(wide);
}

std::string Utf8ToCp936(std::string_view utf8) {
  if (utf8.empty()) return {};
  // Code page 936 has no character outside the basic plane; map each such
  // character to one '?' here, as the converter would make two of its halves.
  std::u16string wide;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, pos);
    wide += cp >= 0x10000 ? u'?' : static_cast<char16_t>(cp);
  }
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int wn = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(kCodePage936, 0, w, wn, nullptr, 0, "?", nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(kCodePage936, 0, w, wn, out.data(), n, "?", nullptr);
  return out;
}

}  // namespace vorrel

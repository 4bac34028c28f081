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

bool TryUtf8ToCp936(std::string_view utf8, std::string& cp936) {
  cp936.clear();
  if (utf8.empty()) return true;
  // Code page 936 has no character outside the basic plane; map each such
  // character to one '?' here, as the converter would make two of its halves.
  bool exact = true;
  std::u16string wide;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, pos);
    if (cp >= 0x10000) exact = false;
    wide += cp >= 0x10000 ? u'?' : static_cast<char16_t>(cp);
  }
  // Without WC_NO_BEST_FIT_CHARS the converter writes a look-alike for some
  // characters the code page lacks (a plain letter for an accented one),
  // which would type or save a different character without a word.
  const auto* w = reinterpret_cast<const wchar_t*>(wide.data());
  const int wn = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int n = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, w, wn, nullptr, 0, "?", nullptr);
  cp936.assign(n, '\0');
  WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, w, wn, cp936.data(), n, "?", &usedDefault);
  return exact && !usedDefault;
}

std::string Utf8ToCp936(std::string_view utf8) {
  std::string cp936;
  TryUtf8ToCp936(utf8, cp936);
  return cp936;
}

}  // namespace vorrel

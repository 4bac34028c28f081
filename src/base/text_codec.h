// Text conversions. Inside the program text is UTF-8; code page 936 (GBK) is
// used only where bytes cross the program's edge in that form (script files,
// the settings file, typed-character messages); UTF-16 is what the Windows API
// speaks.
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

// Malformed UTF-8 becomes U+FFFD; nothing else is lost.
std::u16string Utf8ToUtf16(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// Code page 936 bytes to UTF-8. A byte sequence that code page 936 does not
// define becomes U+FFFD, so the rest of the text survives.
std::string Cp936ToUtf8(std::string_view cp936);
// UTF-8 to code page 936 bytes. A character that code page 936 cannot
// express becomes '?', never a look-alike ("best fit") character.
std::string Utf8ToCp936(std::string_view utf8);
// The same, false when some character could not be expressed (the bytes
// then hold '?' in its place): what is saved or typed must be the text
// itself, so callers that care can refuse instead.
bool TryUtf8ToCp936(std::string_view utf8, std::string& cp936);

// Decodes one code point at `pos`, advancing `pos`; malformed input yields
// U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view utf8, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace vorrel

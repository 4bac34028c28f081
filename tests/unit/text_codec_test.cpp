#include "base/text_codec.h"

#include <gtest/gtest.h>

#include "text_codec_cases.h"

namespace vorrel {
namespace {

TEST(TextCodec, Cp936RoundTripsTheSharedCases) { testcases::ExpectCp936Conversions(); }

TEST(TextCodec, UndefinedBytesCostOnlyThemselves) {
  // 0xFF is no lead byte in code page 936; the text around it survives.
  const std::string decoded = Cp936ToUtf8("a\xFF" "b\xD6\xD0");
  EXPECT_EQ(decoded.front(), 'a');
  EXPECT_NE(decoded.find("b中"), std::string::npos);
}

TEST(TextCodec, Utf16RoundTripIncludingSurrogates) {
  const std::string text = "A中😀z";
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"A中😀z");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(TextCodec, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"\xE4\xB8", u"\uFFFD\uFFFD"},          // truncated sequence
      {"\xC0\x80", u"\uFFFD\uFFFD"},          // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"a\x80z", u"a\uFFFDz"},                // stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorrel

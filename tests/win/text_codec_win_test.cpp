// The Windows converters are held to the same cases as the native ones.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/text_codec.h"
#include "text_codec_cases.h"

namespace vorrel {
namespace {

TEST(TextCodecWindows, Cp936RoundTripsTheSharedCases) {
  for (const auto& c : testcases::Cp936RoundTrips()) {
    EXPECT_EQ(Cp936ToUtf8(c.cp936), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp936(c.utf8), c.cp936) << c.utf8;
  }
  EXPECT_EQ(Utf8ToCp936("a😀b"), "a?b");
}

TEST(TextCodecWindows, SystemAnsiCodePageIs936UnderTheHarness) {
  // The harness runs Wine in a Chinese locale, as a Chinese Windows would be.
  EXPECT_EQ(GetACP(), 936u);
}

}  // namespace
}  // namespace vorrel

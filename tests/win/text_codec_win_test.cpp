// The Windows converters are held to the same cases as the native ones.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/text_codec.h"
#include "text_codec_cases.h"

namespace vorrel {
namespace {

TEST(TextCodecWindows, Cp936RoundTripsTheSharedCases) { testcases::ExpectCp936Conversions(); }

TEST(TextCodecWindows, SystemAnsiCodePageIs936UnderTheHarness) {
  // The harness runs Wine in a Chinese locale, as a Chinese Windows would be.
  EXPECT_EQ(GetACP(), 936u);
}

}  // namespace
}  // namespace vorrel

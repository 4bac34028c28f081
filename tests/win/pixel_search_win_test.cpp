// The vector code as the Windows compilers build it (the 32-bit one has no
// native 64-bit registers), held to the same results as the native build.
#include <gtest/gtest.h>

#include "colour_search_cases.h"
#include "pixel_search_cases.h"

namespace vorrel {
namespace {

TEST(PixelSearchWindows, APreparedTemplateServesEveryFrame) { testcases::ExpectAPreparedTemplateServesEveryFrame(); }

TEST(PixelSearchWindows, VectorFormsAgreeWithTheScalarForm) { testcases::ExpectRowMatchersAgree(); }

TEST(PixelSearchWindows, VectorFormsOfFourBytePixelsAgreeWithTheScalarForm) { testcases::ExpectRowMatchersAgree(4); }

TEST(PixelSearchWindows, SearchesAgreeWithTheReference) { testcases::ExpectSearchesAgreeWithReference(); }

TEST(PixelSearchWindows, WideSearchesAgreeWithTheReference) { testcases::ExpectWideSearchesAgreeWithReference(); }

TEST(PixelSearchWindows, RuledOutCandidatesHideNoMatch) { testcases::ExpectRuledOutCandidatesHideNoMatch(); }

TEST(PixelSearchWindows, MarksOnTheirBackgroundAgreeWithTheReference) {
  testcases::ExpectMarksOnTheirBackgroundAgreeWithReference();
}

TEST(PixelSearchWindows, AnyPointListAgreesWithTheReference) { testcases::ExpectAnyPointListAgreesWithReference(); }

TEST(PixelSearchWindows, DensePointListsAgreeWithTheReference) {
  testcases::ExpectDensePointListsAgreeWithReference();
}

TEST(PixelSearchWindows, ColourSearchAgreesWithTheReference) { testcases::ExpectColourSearchAgreesWithReference(); }

}  // namespace
}  // namespace vorrel

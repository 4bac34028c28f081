#include "automation/image/template_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorrel {
namespace {

// A decoded plain-form template of `width` x `height` pixels.
std::shared_ptr<const LoadedTemplate> Decoded(int width, int height) {
  auto loaded = std::make_shared<LoadedTemplate>();
  loaded->decodedWithin = {640, 480};
  loaded->image = MakeImage(width, height);
  loaded->size = {width, height};
  return loaded;
}

TemplateKey Key(const std::string& path) { return {path, {12, 12, 12}, true}; }

constexpr FileStamp kStamp{100, 5000};
constexpr ImageSize kFrame{640, 480};

TEST(TemplateCache, ServesAFileOnlyWhileSizeAndWriteTimeStay) {
  TemplateCache cache;
  const auto loaded = Decoded(4, 4);
  cache.Store(Key("a.bmp"), kStamp, loaded);
  EXPECT_EQ(cache.Find(Key("a.bmp"), kStamp, kFrame), loaded);

  // Another size or another write time: the file changed, the entry goes.
  for (const FileStamp changed : {FileStamp{101, 5000}, FileStamp{100, 5001}}) {
    cache.Store(Key("a.bmp"), kStamp, loaded);
    EXPECT_EQ(cache.Find(Key("a.bmp"), changed, kFrame), nullptr);
    EXPECT_EQ(cache.Entries(), 0u);
    EXPECT_EQ(cache.Find(Key("a.bmp"), kStamp, kFrame), nullptr);
  }
}

TEST(TemplateCache, KeysHoldEverythingThePreparationDependsOn) {
  TemplateCache cache;
  cache.Store(Key("a.bmp"), kStamp, Decoded(4, 4));
  TemplateKey other = Key("a.bmp");
  other.tolerances.green = 13;
  EXPECT_EQ(cache.Find(other, kStamp, kFrame), nullptr);
  other = Key("a.bmp");
  other.directionZero = false;
  EXPECT_EQ(cache.Find(other, kStamp, kFrame), nullptr);
  EXPECT_EQ(cache.Find(Key("A.bmp"), kStamp, kFrame), nullptr);
  EXPECT_NE(cache.Find(Key("a.bmp"), kStamp, kFrame), nullptr);
}

TEST(TemplateCache, DropsTheLeastRecentlyUsedBeyondItsBounds) {
  TemplateCache cache(3, 1 << 20);
  for (const char* path : {"a", "b", "c"}) cache.Store(Key(path), kStamp, Decoded(4, 4));
  ASSERT_NE(cache.Find(Key("a"), kStamp, kFrame), nullptr);  // b is now the oldest
  cache.Store(Key("d"), kStamp, Decoded(4, 4));
  EXPECT_EQ(cache.Entries(), 3u);
  EXPECT_EQ(cache.Find(Key("b"), kStamp, kFrame), nullptr);
  for (const char* path : {"a", "c", "d"}) EXPECT_NE(cache.Find(Key(path), kStamp, kFrame), nullptr) << path;

  // The byte budget: 100 x 100 pixels take 30 000 bytes.
  TemplateCache small(16, 70000);
  small.Store(Key("x"), kStamp, Decoded(100, 100));
  small.Store(Key("y"), kStamp, Decoded(100, 100));
  EXPECT_EQ(small.Entries(), 2u);
  small.Store(Key("z"), kStamp, Decoded(100, 100));
  EXPECT_EQ(small.Entries(), 2u);
  EXPECT_LE(small.Bytes(), 70000u);
  EXPECT_EQ(small.Find(Key("x"), kStamp, kFrame), nullptr);
  // Larger than the whole budget: used once, never kept, and it pushes
  // nothing else out.
  small.Store(Key("huge"), kStamp, Decoded(200, 200));
  EXPECT_EQ(small.Find(Key("huge"), kStamp, kFrame), nullptr);
  EXPECT_EQ(small.Entries(), 2u);
}

TEST(TemplateCache, StoringAgainReplacesAndForgettingDropsEveryEntryOfTheFile) {
  TemplateCache cache;
  cache.Store(Key("a.bmp"), kStamp, Decoded(4, 4));
  const auto newer = Decoded(5, 5);
  cache.Store(Key("a.bmp"), FileStamp{200, 6000}, newer);
  EXPECT_EQ(cache.Entries(), 1u);
  EXPECT_EQ(cache.Find(Key("a.bmp"), FileStamp{200, 6000}, kFrame), newer);

  TemplateKey pointForm = Key("a.bmp");
  pointForm.directionZero = false;
  cache.Store(pointForm, kStamp, Decoded(4, 4));
  cache.Store(Key("b.bmp"), kStamp, Decoded(4, 4));
  cache.Forget("a.bmp");
  EXPECT_EQ(cache.Entries(), 1u);
  EXPECT_NE(cache.Find(Key("b.bmp"), kStamp, kFrame), nullptr);
  EXPECT_EQ(cache.Bytes(), Decoded(4, 4)->Bytes() + Key("b.bmp").path.capacity());
}

// A file that gave no picture within a small capture may give one within a
// larger capture (it was too large to decode); within the same or a smaller
// capture it gives none again.
TEST(TemplateCache, NothingDecodedAnswersOnlyForCapturesNoLarger) {
  TemplateCache cache;
  auto nothing = std::make_shared<LoadedTemplate>();
  nothing->decodedWithin = {100, 80};
  cache.Store(Key("a.bmp"), kStamp, nothing);
  EXPECT_NE(cache.Find(Key("a.bmp"), kStamp, {100, 80}), nullptr);
  EXPECT_NE(cache.Find(Key("a.bmp"), kStamp, {50, 80}), nullptr);
  EXPECT_EQ(cache.Find(Key("a.bmp"), kStamp, {100, 81}), nullptr);
  EXPECT_EQ(cache.Entries(), 0u);
}

}  // namespace
}  // namespace vorrel

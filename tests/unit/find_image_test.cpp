#include "automation/image/find_image.h"

#include <gtest/gtest.h>

#include <map>
#include <new>

#include "automation/image/bitmap_file.h"

namespace vorrel {
namespace {

Image Pattern(int width, int height, int seed) {
  Image image = MakeImage(width, height);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 37 + seed * 101);
  return image;
}

void Place(Image& frame, const Image& part, int x, int y) {
  for (int row = 0; row < part.height; ++row) std::copy_n(part.At(0, row), part.Stride(), frame.At(x, y + row));
}

// A window whose client area is `frame`, files in memory, a virtual clock.
class FakeHost : public FindImageHost {
 public:
  Image frame = MakeImage(64, 48);
  std::map<std::string, std::vector<std::uint8_t>> files;
  bool silent = false;
  int captureCode = 1;
  std::vector<std::string> messages;
  std::vector<int> sleeps;
  std::vector<Point> clicks;
  std::vector<Rect> captureRects;
  std::int64_t now = 1000;

  WindowHandle Window() override { return 0x1234; }
  bool Silent() override { return silent; }
  int Capture(Rect& rect, Image& image) override {
    captureRects.push_back(rect);
    if (captureCode <= 0) return captureCode;
    // Like the real capture: clip to the client area and narrow the rectangle.
    rect = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, frame.width - 1),
            std::min(rect.bottom, frame.height - 1)};
    image = MakeImage(rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    for (int row = 0; row < image.height; ++row)
      std::copy_n(frame.At(rect.left, rect.top + row), image.Stride(), image.At(0, row));
    return 1;
  }
  bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) override {
    auto it = files.find(path);
    if (it == files.end()) {
      error = "no such file";
      return false;
    }
    bytes = it->second;
    return true;
  }
  // Files starting "IMG" decode through the "system" to `systemImage`, as
  // far as the size allows; the largest size asked for is kept.
  Image systemImage;
  std::vector<ImageSize> decodeLimits;
  bool decodeRunsOutOfMemory = false;
  std::optional<Image> DecodeWithSystem(std::span<const std::uint8_t> bytes, ImageSize largest) override {
    if (bytes.size() < 3 || bytes[0] != 'I' || bytes[1] != 'M' || bytes[2] != 'G') return std::nullopt;
    decodeLimits.push_back(largest);
    if (decodeRunsOutOfMemory) throw std::bad_alloc();
    if (systemImage.width > largest.width || systemImage.height > largest.height) return std::nullopt;
    return systemImage;
  }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void Sleep(int ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
  std::vector<int> attemptWaits;  // of the sleeps, those between attempts
  void WaitBetweenAttempts(int ms) override {
    attemptWaits.push_back(ms);
    Sleep(ms);
  }
  std::int64_t Milliseconds() override { return now; }
  int RandomBetween(int low, int high) override { return (low + high) / 2; }
  void LeftClickAt(int x, int y) override { clicks.push_back({x, y}); }
};

FindImageCall Call(const std::string& paths, int direction = 0) {
  FindImageCall call;
  call.right = 1919;
  call.bottom = 1079;
  call.paths = paths;
  call.colour = "000000";
  call.direction = direction;
  return call;
}

TEST(FindImage, SplitsThePathList) {
  using List = std::vector<std::string>;
  EXPECT_EQ(SplitTemplatePaths(""), List{});
  EXPECT_EQ(SplitTemplatePaths("a.bmp"), List{"a.bmp"});
  EXPECT_EQ(SplitTemplatePaths("a.bmp|C:\\图\\b.bmp"), (List{"a.bmp", "C:\\图\\b.bmp"}));
  EXPECT_EQ(SplitTemplatePaths("a||b|"), (List{"a", "", "b", ""}));
  std::string many = "p0";
  for (int i = 1; i < 300; ++i) many += "|p" + std::to_string(i);
  const List used = SplitTemplatePaths(many);
  ASSERT_EQ(used.size(), kMaxTemplatePaths);
  EXPECT_EQ(used.back(), "p254");
}

TEST(FindImage, ReportsTheTopLeftCornerInEveryDirection) {
  FakeHost host;
  const Image a = Pattern(5, 4, 1);
  Place(host.frame, a, 7, 9);
  Place(host.frame, a, 40, 30);
  host.files["a.bmp"] = WriteBitmap24(a);
  const Point expected[] = {{7, 9}, {40, 30}, {7, 9}, {40, 30}};
  for (int direction = 0; direction < 4; ++direction) {
    FindImageCall call = Call("a.bmp", direction);
    ASSERT_EQ(FindImage(host, call), 1) << direction;
    EXPECT_EQ(call.foundX, expected[direction].x) << direction;
    EXPECT_EQ(call.foundY, expected[direction].y) << direction;
    EXPECT_EQ(call.foundIndex, 1);
    EXPECT_EQ(call.foundPath, "a.bmp");
  }
  EXPECT_TRUE(host.clicks.empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST(FindImage, TransparentCornersAreLeftOutAndTheCornerIsStillReported) {
  FakeHost host;
  Image t = Pattern(10, 10, 3);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (x == 0 || y == 0 || x == 9 || y == 9) std::fill_n(t.At(x, y), 3, 255);
  Place(host.frame, t, 20, 11);
  // Disturb the border in the frame: it is not compared.
  for (int x = 20; x < 30; ++x) std::fill_n(host.frame.At(x, 11), 3, 0);
  host.files["t.bmp"] = WriteBitmap24(t);
  FindImageCall call = Call("t.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 20);
  EXPECT_EQ(call.foundY, 11);
}

TEST(FindImage, ResultsAreInClientCoordinatesOfTheSearchRectangle) {
  FakeHost host;
  const Image a = Pattern(3, 3, 5);
  Place(host.frame, a, 30, 20);
  host.files["a.bmp"] = WriteBitmap24(a);
  FindImageCall call = Call("a.bmp");
  call.left = 25;
  call.top = 15;
  call.click = 1;
  call.clickOffsetX = 2;
  call.clickOffsetY = -1;
  call.clickDelayMs = 40;
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 30);
  EXPECT_EQ(call.foundY, 20);
  EXPECT_EQ(host.sleeps, std::vector<int>{40});
  EXPECT_TRUE(host.attemptWaits.empty());  // the click's delay is exact
  ASSERT_EQ(host.clicks.size(), 1u);
  EXPECT_EQ(host.clicks[0], (Point{32, 19}));
  EXPECT_EQ(host.captureRects[0], (Rect{25, 15, 1919, 1079}));
}

TEST(FindImage, FirstListedPathThatIsFoundWins) {
  FakeHost host;
  const Image a = Pattern(4, 4, 1), b = Pattern(4, 4, 2);
  Place(host.frame, b, 2, 2);
  Place(host.frame, a, 50, 40);
  host.files["a.bmp"] = WriteBitmap24(a);
  host.files["b.bmp"] = WriteBitmap24(b);
  FindImageCall call = Call("a.bmp|b.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundIndex, 1);
  EXPECT_EQ(call.foundX, 50);
  EXPECT_EQ(call.foundPath, "a.bmp");

  // A missing file is reported and skipped; the next path is still searched.
  call = Call("missing.bmp|b.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundIndex, 2);
  EXPECT_EQ(call.foundX, 2);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("missing.bmp"), std::string::npos);

  host.silent = true;
  call = Call("missing.bmp");
  EXPECT_EQ(FindImage(host, call), 0);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST(FindImage, NothingToFind) {
  FakeHost host;
  host.files["corrupt.bmp"] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  host.files["empty.bmp"] = {};
  host.files["absent.bmp"] = WriteBitmap24(Pattern(4, 4, 9));
  struct Case {
    const char* paths;
    std::size_t captures;
  } cases[] = {{"", 0}, {"corrupt.bmp", 1}, {"empty.bmp", 1}, {"absent.bmp", 1}, {"|", 1}};
  for (const Case& c : cases) {
    host.captureRects.clear();
    FindImageCall call = Call(c.paths);
    call.foundX = call.foundY = 99;
    call.foundIndex = 7;
    EXPECT_EQ(FindImage(host, call), 0) << c.paths;
    EXPECT_EQ(call.foundX, -1);
    EXPECT_EQ(call.foundY, -1);
    EXPECT_EQ(call.foundIndex, 0);
    EXPECT_EQ(host.captureRects.size(), c.captures) << c.paths;
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST(FindImage, CaptureFailureIsReportedUnlessSilent) {
  FakeHost host;
  host.files["a.bmp"] = WriteBitmap24(Pattern(2, 2, 1));
  host.captureCode = -2;
  FindImageCall call = Call("a.bmp");
  call.timeoutMs = 500;
  EXPECT_EQ(FindImage(host, call), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("最小化"), std::string::npos);
  EXPECT_NE(host.messages[0].find(std::to_string(0x1234)), std::string::npos);
  EXPECT_EQ(host.captureRects.size(), 1u);
  host.silent = true;
  EXPECT_EQ(FindImage(host, call), 0);
  EXPECT_EQ(host.messages.size(), 1u);
}

std::vector<std::uint8_t> SystemFormatFile() {
  std::vector<std::uint8_t> bytes(40, 0);
  bytes[0] = 'I';
  bytes[1] = 'M';
  bytes[2] = 'G';
  return bytes;
}

TEST(FindImage, TemplatesLargerThanTheCaptureAreNeverDecoded) {
  FakeHost host;
  host.systemImage = Pattern(4, 4, 6);
  Place(host.frame, host.systemImage, 3, 5);
  host.files["a.img"] = SystemFormatFile();
  FindImageCall call = Call("a.img");
  call.left = 62;  // the capture is 2 x 48: the 4 x 4 template cannot be in it
  ASSERT_EQ(FindImage(host, call), 0);
  call = Call("a.img");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 3);
  EXPECT_EQ(call.foundY, 5);
  ASSERT_EQ(host.decodeLimits.size(), 2u);
  EXPECT_EQ(host.decodeLimits[0].width, 2);
  EXPECT_EQ(host.decodeLimits[0].height, 48);
  EXPECT_EQ(host.decodeLimits[1].width, 64);

  // A bitmap's header says its size: 65 x 2 is too wide for 64 x 48.
  host.files["wide.bmp"] = WriteBitmap24(Pattern(65, 2, 1));
  call = Call("wide.bmp", 1);
  EXPECT_EQ(FindImage(host, call), 0);
  EXPECT_TRUE(host.messages.empty());
}

TEST(FindImage, RunningOutOfMemoryIsANotFoundWithAMessage) {
  FakeHost host;
  host.systemImage = Pattern(4, 4, 6);
  Place(host.frame, host.systemImage, 3, 5);
  host.files["a.img"] = SystemFormatFile();
  host.decodeRunsOutOfMemory = true;
  FindImageCall call = Call("a.img");
  EXPECT_EQ(FindImage(host, call), 0);
  EXPECT_EQ(call.foundIndex, 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "找图失败：内存不足，无法查找图片 a.img");

  struct HugeCapture : FakeHost {
    int Capture(Rect&, Image&) override { throw std::bad_alloc(); }
  } huge;
  huge.silent = true;
  huge.files = host.files;
  call = Call("a.img");
  EXPECT_EQ(FindImage(huge, call), 0);
  EXPECT_TRUE(huge.messages.empty());
}

TEST(FindImage, KeepsLookingUntilTheTimeOut) {
  FakeHost host;
  host.files["a.bmp"] = WriteBitmap24(Pattern(3, 3, 4));
  FindImageCall call = Call("a.bmp");
  call.timeoutMs = 200;
  EXPECT_EQ(FindImage(host, call), 0);
  // Pauses of 65 ms (the fake's pick in 50..80) until 200 ms have passed.
  EXPECT_EQ(host.sleeps, (std::vector<int>{65, 65, 65, 65}));
  EXPECT_EQ(host.attemptWaits, (std::vector<int>{65, 65, 65, 65}));
  EXPECT_EQ(host.captureRects.size(), 4u);

  // Found on a later attempt: the window changed meanwhile.
  struct Appearing : FakeHost {
    Image part = Pattern(3, 3, 4);
    int Capture(Rect& rect, Image& image) override {
      if (captureRects.size() == 2) Place(frame, part, 10, 10);
      return FakeHost::Capture(rect, image);
    }
  } later;
  later.files = host.files;
  call = Call("a.bmp");
  call.timeoutMs = 1000;
  EXPECT_EQ(FindImage(later, call), 1);
  EXPECT_EQ(later.captureRects.size(), 3u);
  EXPECT_EQ(call.foundX, 10);
}


// The host of an automation object: templates kept between calls while the
// files' stamps stay; every read counted.
class CachingHost : public FakeHost {
 public:
  TemplateCache cache;
  std::map<std::string, FileStamp> stamps;  // files without one cannot be looked at
  std::vector<std::string> reads;
  bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) override {
    reads.push_back(path);
    return FakeHost::ReadFile(path, bytes, error);
  }
  TemplateCache* Templates() override { return &cache; }
  bool StampFile(const std::string& path, FileStamp& stamp) override {
    auto it = stamps.find(path);
    if (it == stamps.end()) return false;
    stamp = it->second;
    return true;
  }
  void Write(const std::string& path, const Image& image) {
    files[path] = WriteBitmap24(image);
    FileStamp& stamp = stamps[path];
    stamp = {files[path].size(), stamp.modified + 1};
  }
  void Delete(const std::string& path) {
    files.erase(path);
    stamps.erase(path);
  }
};

TEST(FindImageCache, AnUnchangedFileIsReadOnceAcrossCalls) {
  CachingHost host;
  const Image a = Pattern(5, 4, 1);
  Place(host.frame, a, 7, 9);
  host.Write("a.bmp", a);
  for (int direction : {0, 0, 2, 1, 0}) {
    FindImageCall call = Call("a.bmp", direction);
    ASSERT_EQ(FindImage(host, call), 1);
    EXPECT_EQ(call.foundX, 7);
    EXPECT_EQ(call.foundY, 9);
  }
  // Direction 0 (plain form) and the others (point form) prepare it apart.
  EXPECT_EQ(host.reads, (std::vector<std::string>{"a.bmp", "a.bmp"}));
  // Other tolerances prepare it again.
  FindImageCall call = Call("a.bmp");
  call.colour = "010101";
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(host.reads.size(), 3u);
}

TEST(FindImageCache, AChangedFileIsReadAgain) {
  CachingHost host;
  const Image a = Pattern(5, 4, 1), b = Pattern(5, 4, 2);
  Place(host.frame, a, 7, 9);
  Place(host.frame, b, 30, 20);
  host.Write("t.bmp", a);
  FindImageCall call = Call("t.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 7);
  // Same size, a new write time.
  host.Write("t.bmp", b);
  call = Call("t.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 30);
  EXPECT_EQ(host.reads.size(), 2u);
  // A changed size alone tells too.
  host.files["t.bmp"] = WriteBitmap24(a);
  host.stamps["t.bmp"].size += 1;
  call = Call("t.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 7);
  EXPECT_EQ(host.reads.size(), 3u);
}

TEST(FindImageCache, ADeletedFileCannotBeReadAsWithoutTheCache) {
  CachingHost host;
  const Image a = Pattern(5, 4, 1);
  Place(host.frame, a, 7, 9);
  host.Write("a.bmp", a);
  FindImageCall call = Call("a.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  host.Delete("a.bmp");
  call = Call("a.bmp");
  EXPECT_EQ(FindImage(host, call), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "找图失败：无法读取图片文件 a.bmp（no such file）");
  EXPECT_EQ(host.cache.Entries(), 0u);
  // Written again: found again.
  host.Write("a.bmp", a);
  call = Call("a.bmp");
  EXPECT_EQ(FindImage(host, call), 1);
}

TEST(FindImageCache, ATemplateKeptFromALargerCaptureIsNotFoundInASmallerOne) {
  CachingHost host;
  // Transparent corners: the point form may overhang the capture with them.
  Image t = Pattern(6, 6, 3);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      if (x == 0 || y == 0 || x == 5 || y == 5) std::fill_n(t.At(x, y), 3, 255);
  Place(host.frame, t, 56, 20);
  host.Write("t.bmp", t);
  FindImageCall call = Call("t.bmp");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 56);
  // A capture 5 pixels wide holds every compared pixel but not the whole
  // template: read anew it would not be decoded, so it is not found.
  call = Call("t.bmp");
  call.left = 57;
  call.right = 61;
  EXPECT_EQ(FindImage(host, call), 0);
  CachingHost fresh;
  fresh.frame = host.frame;
  fresh.Write("t.bmp", t);
  EXPECT_EQ(FindImage(fresh, call), 0);

  // The other way: too large for a small capture, then decoded for a large one.
  host.systemImage = Pattern(4, 4, 6);
  Place(host.frame, host.systemImage, 3, 5);
  host.files["a.img"] = SystemFormatFile();
  host.stamps["a.img"] = {40, 1};
  call = Call("a.img");
  call.left = 62;
  ASSERT_EQ(FindImage(host, call), 0);
  call = Call("a.img");
  ASSERT_EQ(FindImage(host, call), 1);
  EXPECT_EQ(call.foundX, 3);
  EXPECT_EQ(host.decodeLimits.size(), 2u);
}

TEST(FindImageCache, TheCaptureMemoryOfOneCallServesTheNext) {
  struct Host : CachingHost {
    Image kept;
    std::vector<const std::uint8_t*> capturedInto;
    Image TakeFrameMemory() override { return std::move(kept); }
    void KeepFrameMemory(Image&& frame) override { kept = std::move(frame); }
    int Capture(Rect& rect, Image& image) override {
      // Writes into the given memory when the size is the same.
      Image fresh;
      const int code = CachingHost::Capture(rect, fresh);
      if (image.pixels.size() != fresh.pixels.size()) image.pixels.resize(fresh.pixels.size());
      std::copy(fresh.pixels.begin(), fresh.pixels.end(), image.pixels.begin());
      image.width = fresh.width;
      image.height = fresh.height;
      capturedInto.push_back(image.pixels.data());
      return code;
    }
  } host;
  host.Write("a.bmp", Pattern(3, 3, 4));
  for (int i = 0; i < 3; ++i) {
    FindImageCall call = Call("a.bmp");
    call.timeoutMs = i == 2 ? 100 : 0;
    EXPECT_EQ(FindImage(host, call), 0);
  }
  ASSERT_EQ(host.capturedInto.size(), 4u);
  for (const std::uint8_t* p : host.capturedInto) EXPECT_EQ(p, host.capturedInto[0]);
  EXPECT_EQ(host.kept.pixels.data(), host.capturedInto[0]);
}

}  // namespace
}  // namespace vorrel

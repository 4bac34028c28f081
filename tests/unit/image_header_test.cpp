#include "automation/image/image_header.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "automation/image/template_bitmap.h"

namespace vorrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<std::uint8_t>(v));
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Be32(std::uint32_t v) { return Of({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}); }
Bytes Be16(int v) { return Of({v >> 8, v & 0xFF}); }
Bytes Le16(int v) { return Of({v & 0xFF, v >> 8}); }

Bytes Png(std::uint32_t width, std::uint32_t height, const std::string& type = "IHDR") {
  return Of({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) + Be32(13) + Text(type) + Be32(width) + Be32(height) +
         Of({8, 2, 0, 0, 0}) + Be32(0);
}

Bytes JpegSegment(int marker, const Bytes& body) {
  return Of({0xFF, marker}) + Be16(static_cast<int>(body.size()) + 2) + body;
}
Bytes StartOfFrame(int marker, int width, int height) {
  return JpegSegment(marker, Of({8}) + Be16(height) + Be16(width) + Of({3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
}
const Bytes kSoi = Of({0xFF, 0xD8});
const Bytes kApp0 = JpegSegment(0xE0, Text("JFIF") + Of({0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
const Bytes kHuffman = JpegSegment(0xC4, Of({0, 1, 2, 3}));
const Bytes kScan = JpegSegment(0xDA, Of({1, 1, 0, 0, 63, 0}));

// A GIF of logical screen `screenW` x `screenH` whose first image is
// `width` x `height`, with or without a global colour table of 4 colours
// and a graphic control extension before the image.
Bytes Gif(int screenW, int screenH, int width, int height, bool colourTable, bool extension) {
  Bytes b = Text("GIF89a") + Le16(screenW) + Le16(screenH) + Of({colourTable ? 0x81 : 0x00, 0, 0});
  if (colourTable) b = b + Bytes(12, 0x40);
  if (extension) b = b + Of({0x21, 0xF9, 4, 0, 0, 0, 0, 0});
  return b + Of({0x2C}) + Le16(0) + Le16(0) + Le16(width) + Le16(height) + Of({0, 2, 2, 0x4C, 0x01, 0, 0x3B});
}

Bytes Le32(std::uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

// A bitmap's file header and an information header of `headerSize` bytes
// (12: the old core header, 16-bit sizes) for `bits` a pixel, no pixels.
Bytes Bmp(int headerSize, std::int32_t width, std::int32_t height, int bits) {
  Bytes b = Text("BM") + Le32(0) + Le32(0) + Le32(14 + headerSize) + Le32(headerSize);
  if (headerSize == 12) return b + Le16(width) + Le16(height) + Le16(1) + Le16(bits);
  return b + Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height)) + Le16(1) + Le16(bits) +
         Bytes(headerSize - 16, 0);
}

struct Case {
  const char* what;
  Bytes bytes;
  std::optional<std::pair<int, int>> size;
};

TEST(DeclaredImageSize, ReadsPngJpegGifAndBmpHeaders) {
  const Bytes png = Png(16384, 16384);
  const Bytes jpeg = kSoi + kApp0 + kHuffman + StartOfFrame(0xC0, 1024, 768) + kScan;
  const Bytes gif = Gif(10, 10, 4, 4, true, true);
  const Bytes bmp = Bmp(40, 7, 9, 8);
  const Case cases[] = {
      {"PNG", png, {{16384, 16384}}},
      {"PNG, small", Png(3, 2), {{3, 2}}},
      {"PNG cut inside IHDR", Bytes(png.begin(), png.begin() + 23), std::nullopt},
      {"PNG whose first chunk is not IHDR", Png(3, 2, "IDAT"), std::nullopt},
      {"PNG of width 0", Png(0, 5), std::nullopt},
      {"PNG wider than an int", Png(0x80000000u, 5), std::nullopt},
      {"JPEG, baseline", jpeg, {{1024, 768}}},
      {"JPEG, progressive", kSoi + StartOfFrame(0xC2, 5000, 4000) + kScan, {{5000, 4000}}},
      {"JPEG with fill bytes", kSoi + Of({0xFF, 0xFF}) + StartOfFrame(0xC1, 7, 9), {{7, 9}}},
      {"JPEG with a restart marker", kSoi + Of({0xFF, 0xD0}) + StartOfFrame(0xC0, 7, 9), {{7, 9}}},
      {"JPEG with data before any frame", kSoi + kApp0 + kScan + StartOfFrame(0xC0, 7, 9), std::nullopt},
      {"JPEG cut inside the frame", Bytes(jpeg.begin(), jpeg.end() - kScan.size() - 12), std::nullopt},
      {"JPEG with a segment longer than the file", kSoi + Of({0xFF, 0xE0, 0xFF, 0xFF, 0}), std::nullopt},
      {"JPEG with a length below 2", kSoi + Of({0xFF, 0xE0, 0, 1}) + StartOfFrame(0xC0, 7, 9), std::nullopt},
      {"JPEG, garbage after the start", kSoi + Of({0x12, 0x34}), std::nullopt},
      {"GIF, the first image's size", Gif(16384, 16384, 40, 30, true, true), {{40, 30}}},
      {"GIF without colour table or extension", Gif(10, 10, 16000, 12000, false, false), {{16000, 12000}}},
      {"GIF cut before its image", Bytes(gif.begin(), gif.begin() + 30), std::nullopt},
      {"GIF with an unknown block", Text("GIF87a") + Le16(5) + Le16(5) + Of({0, 0, 0, 0x99}), std::nullopt},
      {"a bitmap without an information header", Text("BM") + Bytes(60, 0), std::nullopt},
      {"BMP, 8 bits", Bmp(40, 16384, 16384, 8), {{16384, 16384}}},
      {"BMP, top-down", Bmp(124, 640, -480, 32), {{640, 480}}},
      {"BMP, core header", Bmp(12, 300, 200, 4), {{300, 200}}},
      {"BMP of width 0", Bmp(40, 0, 5, 8), std::nullopt},
      {"BMP of height 0", Bmp(40, 5, 0, 8), std::nullopt},
      {"BMP cut inside its sizes", Bytes(bmp.begin(), bmp.begin() + 24), std::nullopt},
      {"nothing", Bytes{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ImageSize> size = DeclaredImageSize(c.bytes);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.what;
    if (size) {
      EXPECT_EQ(std::make_pair(size->width, size->height), *c.size) << c.what;
    }
  }
}

// A small file declaring a picture larger than the window never reaches the
// system decoder, which would decode all of it before its size shows.
TEST(DecodeTemplate, AHeaderLargerThanTheCaptureNeverReachesTheDecoder) {
  int calls = 0;
  const SystemImageDecoder system = [&](std::span<const std::uint8_t>, ImageSize) {
    ++calls;
    return std::optional<Image>(MakeImage(3, 2));
  };
  const ImageSize window{1920, 1080};
  const struct {
    const char* what;
    Bytes bytes;
    bool asked;
  } cases[] = {
      {"PNG 16384 x 16384", Png(16384, 16384), false},
      {"PNG 1921 wide", Png(1921, 10), false},
      {"PNG 3 x 2", Png(3, 2), true},
      {"JPEG 5000 x 4000", kSoi + StartOfFrame(0xC2, 5000, 4000) + kScan, false},
      {"GIF image 40 x 3000", Gif(40, 40, 40, 3000, true, false), false},
      {"GIF image 40 x 30 on a huge screen", Gif(16384, 16384, 40, 30, false, false), true},
      {"BMP of 8 bits, 16384 x 16384", Bmp(40, 16384, 16384, 8), false},
      {"BMP of 8 bits, 3 x 2", Bmp(40, 3, 2, 8), true},
      {"an unreadable header: the decoder decides", Bytes(40, 0x89), true},
  };
  for (const auto& c : cases) {
    calls = 0;
    const Image image = DecodeTemplate(c.bytes, system, window);
    EXPECT_EQ(calls, c.asked ? 1 : 0) << c.what;
    EXPECT_EQ(image.Empty(), !c.asked) << c.what;
  }
}

}  // namespace
}  // namespace vorrel

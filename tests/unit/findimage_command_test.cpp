#include "cli/findimage_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "automation/image/bitmap_file.h"
#include "automation/image/find_image.h"
#include "automation/image/template_cache.h"
#include "automation_rig.h"
#include "cli/findcolor_command.h"

namespace vorrel::testing {
namespace {

// The bound window's client area shows `frame`.
class FrameGraphics : public GraphicsPort {
 public:
  Image frame;
  bool minimised = false;
  // Runs before each capture, with the number of captures before it.
  std::function<void(int)> beforeCapture;
  int captures = 0;
  bool DescribeClient(WindowHandle, ClientView& view) override {
    view = {frame.width, frame.height, minimised, false};
    return true;
  }
  // Where each capture went: the caller's slot and pixel memory.
  std::vector<SurfaceSlot*> slots;
  std::vector<const std::uint8_t*> memory;
  bool CopyShown(WindowHandle, const Rect& area, Image& image, SurfaceSlot* slot) override {
    if (beforeCapture) beforeCapture(captures);
    ++captures;
    // In place, as the system's does.
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    image.pixels.resize(image.Stride() * image.height);
    slots.push_back(slot);
    memory.push_back(image.pixels.data());
    for (int row = 0; row < image.height; ++row)
      std::copy_n(frame.At(area.left, area.top + row), image.Stride(), image.At(0, row));
    return true;
  }
  bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    return CopyShown(window, area, image, surface);
  }
  // The pixels left in a surface kept in the caller's slot, as the
  // system's are left in its DIB section.
  struct Surface final : CaptureSurface {
    Image image;
    std::size_t Bytes() const override { return image.pixels.capacity(); }
  };
  bool CaptureInPlace(CaptureWay, WindowHandle window, const Rect& area, SurfaceSlot& slot,
                      PixelView& view) override {
    auto* surface = dynamic_cast<Surface*>(slot.get());
    if (!surface) {
      slot = std::make_unique<Surface>();
      surface = static_cast<Surface*>(slot.get());
    }
    if (!CopyShown(window, area, surface->image, &slot)) return false;
    view = ViewOf(surface->image);
    return true;
  }
  // Nothing here reads other formats; how often the system decoder was asked.
  int decodes = 0;
  std::optional<Image> Decode(std::span<const std::uint8_t>, ImageSize) override {
    ++decodes;
    return std::nullopt;
  }
};

// The capture memory an object keeps: its surface's pixels.
const Image* KeptPixels(const AutomationObject& object) {
  if (!object.findImageMemory) return nullptr;
  const auto* surface = dynamic_cast<const FrameGraphics::Surface*>(object.findImageMemory->surface.get());
  return surface ? &surface->image : nullptr;
}

Image Mark() {
  Image mark = MakeImage(4, 3);
  for (std::size_t i = 0; i < mark.pixels.size(); ++i) mark.pixels[i] = static_cast<std::uint8_t>(40 + i * 9);
  return mark;
}

std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("vorrel_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path.string();
}

void Place(Image& frame, const Image& part, int x, int y) {
  for (int row = 0; row < part.height; ++row) std::copy_n(part.At(0, row), part.Stride(), frame.At(x, y + row));
}

struct FindImageCommandTest : ::testing::Test {
  FindImageCommandTest() {
    graphics.frame = MakeImage(400, 300);
    const Image mark = Mark();
    Place(graphics.frame, mark, 15, 12);
    bitmap = WriteTemp("mark.bmp", WriteBitmap24(mark));
  }
  ~FindImageCommandTest() override { std::filesystem::remove(bitmap); }

  int Run(const std::vector<std::string>& args) {
    std::string error;
    const auto options = ParseFindImageOptions(args, error);
    EXPECT_TRUE(options) << error;
    if (!options) return -1;
    return RunFindImageCommand(*options, rig.object, graphics, out, err);
  }

  AutomationRig rig;
  FrameGraphics graphics;
  std::string bitmap;
  std::ostringstream out, err;
};

TEST_F(FindImageCommandTest, PrintsTheClientPointOfTheTemplate) {
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", bitmap, "--direction", "3"}), 0);
  EXPECT_EQ(out.str(), "15 12\n");
  EXPECT_EQ(err.str(), "");
}

TEST_F(FindImageCommandTest, NotFoundAndWhy) {
  const std::string corrupt = WriteTemp("corrupt.bmp", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 0});
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", corrupt}), 1);
  EXPECT_EQ(out.str(), "not found\n");
  // diagnose's words: its header gives no size, so it may also be larger
  // than the client area (the decoder is not asked to decode more).
  EXPECT_EQ(err.str(), "vorrel-cli: 图片文件 " + corrupt +
                           " 不是系统能读的图片格式，或者比窗口的客户区还大：这张图片永远找不到\n");
  std::filesystem::remove(corrupt);

  // Larger than the 400 x 300 client area: it can never be found.
  out.str("");
  err.str("");
  const std::string wide = WriteTemp("wide.bmp", WriteBitmap24(MakeImage(401, 20)));
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", wide}), 1);
  EXPECT_EQ(out.str(), "not found\n");
  EXPECT_EQ(err.str(), "vorrel-cli: 图片 " + wide + " 有 401×20，比窗口的客户区（400×300）大：永远找不到\n");
  std::filesystem::remove(wide);

  // A real miss says nothing more.
  out.str("");
  err.str("");
  Image white = MakeImage(4, 3);
  std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{250});
  const std::string absent = WriteTemp("absent.bmp", WriteBitmap24(white));
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", absent + "|" + bitmap + "x"}), 1);
  EXPECT_EQ(out.str(), "not found\n");
  const std::string said = err.str();
  EXPECT_EQ(said.find("vorrel-cli: 找图失败：无法读取图片文件 " + bitmap + "x"), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  std::filesystem::remove(absent);
  err.str("");

  out.str("");
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", bitmap + ".missing"}), 1);
  EXPECT_EQ(out.str(), "not found\n");
  EXPECT_NE(err.str().find(bitmap + ".missing"), std::string::npos);

  err.str("");
  EXPECT_EQ(Run({"--hwnd", "987654", "--bmp", bitmap}), 2);
  // The words of the program's box, on standard error instead.
  EXPECT_EQ(err.str(), "vorrel-cli: 绑定窗口失败：找不到这个窗口，或它不属于任何线程。窗口句柄：987654\n");
  EXPECT_TRUE(rig.fake.informationBoxes.empty());  // a console command shows no message box
}

// With --wait the search looks again until the template shows.
TEST_F(FindImageCommandTest, WaitsForTheTemplateWhenAskedTo) {
  const Image mark = Mark();
  const Image shown = graphics.frame;
  graphics.frame = MakeImage(400, 300);
  graphics.beforeCapture = [&](int before) {
    if (before == 3) graphics.frame = shown;
  };
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", bitmap}), 1);
  EXPECT_EQ(graphics.captures, 1);
  EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", bitmap, "--wait", "2000"}), 0);
  EXPECT_EQ(out.str(), "not found\n15 12\n");
  EXPECT_EQ(graphics.captures, 4);  // the third look of the waiting search
}

TEST(FindImageOptions, ReadsWhatTheUserTyped) {
  std::string error;
  auto options = ParseFindImageOptions(
      {"--bmp", "a.bmp", "--hwnd", "66", "--direction", "2", "--similarity", "0.8", "--deviation", "0A0B0C"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->window, 66);
  EXPECT_EQ(options->bitmap, "a.bmp");
  EXPECT_EQ(options->direction, 2);
  EXPECT_FLOAT_EQ(options->similarity, 0.8f);
  EXPECT_EQ(options->deviation, "0A0B0C");
  EXPECT_EQ(options->waitMs, 0);
  options = ParseFindImageOptions({"--hwnd", "66", "--bmp", "a.bmp", "--wait", "2500"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->waitMs, 2500);
  options = ParseFindImageOptions({"--hwnd", "66", "--bmp", "a.bmp"}, error);
  ASSERT_TRUE(options);
  EXPECT_FLOAT_EQ(options->similarity, 0.95f);
  EXPECT_EQ(options->deviation, "000000");
  EXPECT_EQ(options->direction, 0);

  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--hwnd", "66"},
      {"--bmp", "a.bmp"},
      {"--hwnd", "x66", "--bmp", "a.bmp"},
      {"--hwnd", "0", "--bmp", "a.bmp"},
      {"--hwnd", "66", "--bmp", ""},
      {"--hwnd", "66", "--bmp", "a.bmp", "--direction", "4"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--direction", "1x"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--similarity", "0"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--similarity", "1.5"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--similarity", "high"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--colour", "000000"},
      {"--hwnd", "66", "--bmp"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--deviation", "12345"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--deviation", "1234567"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--deviation", "0G0000"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--deviation", ""},
      {"--hwnd", "66", "--bmp", "a.bmp", "--wait", "-1"},
      {"--hwnd", "66", "--bmp", "a.bmp", "--wait", "1s"},
  };
  for (const auto& args : bad) {
    error.clear();
    EXPECT_FALSE(ParseFindImageOptions(args, error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

// vorrel-cli findcolor: the mark's first two pixels (bytes 40 49 58, then
// 67 76 85) at (15, 12) of a black client area.
struct FindColourCommandTest : FindImageCommandTest {
  int RunColour(const std::vector<std::string>& args) {
    std::string error;
    std::vector<std::string> all = {"--hwnd", std::to_string(rig.top)};
    all.insert(all.end(), args.begin(), args.end());
    const auto options = ParseFindColourOptions(all, error);
    EXPECT_TRUE(options) << error;
    if (!options) return -1;
    out.str("");
    err.str("");
    return RunFindColourCommand(*options, rig.object, graphics, out, err);
  }
};

TEST_F(FindColourCommandTest, PrintsTheFirstPointWhereTheWholePatternShowsInTheArea) {
  const struct {
    std::vector<std::string> args;
    int code;
    std::string out;
  } cases[] = {
      {{"--colour", "3A3128|1:0:554C43"}, 0, "15 12\n"},
      {{"--colour", "3b3229-010101|1:0:554c43"}, 0, "15 12\n"},
      {{"--colour", "554C43|-1:0:3A3128"}, 0, "16 12\n"},
      {{"--colour", "3A3128|1:0:554C43", "--rect", "0,0,15,299"}, 1, "not found\n"},  // the second point is outside
      {{"--colour", "3A3128|1:0:554C43", "--rect", "15,12,16,12"}, 0, "15 12\n"},
      {{"--colour", "3A3128|1:0:554C43", "--rect", "16,0,399,299"}, 1, "not found\n"},
      {{"--colour", "3A3128|1:0:000000"}, 1, "not found\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunColour(c.args), c.code) << ::testing::PrintToString(c.args);
    EXPECT_EQ(out.str(), c.out) << ::testing::PrintToString(c.args);
    EXPECT_EQ(err.str(), "") << ::testing::PrintToString(c.args);
  }
  EXPECT_TRUE(rig.fake.informationBoxes.empty());
}

TEST_F(FindColourCommandTest, WaitsTellsWhyAndRefusesAWindowItCannotBind) {
  const Image shown = graphics.frame;
  graphics.frame = MakeImage(400, 300);
  graphics.beforeCapture = [&](int before) {
    if (before == 3) graphics.frame = shown;
  };
  EXPECT_EQ(RunColour({"--colour", "3A3128"}), 1);
  EXPECT_EQ(graphics.captures, 1);
  EXPECT_EQ(RunColour({"--colour", "3A3128", "--wait", "2000"}), 0);
  EXPECT_EQ(out.str(), "15 12\n");
  EXPECT_EQ(graphics.captures, 4);  // the third look of the waiting search

  graphics.minimised = true;
  EXPECT_EQ(RunColour({"--colour", "3A3128"}), 1);
  EXPECT_EQ(out.str(), "not found\n");
  EXPECT_EQ(err.str(),
            "vorrel-cli: 找色失败：无法截取窗口画面（窗口已最小化），窗口句柄 " + std::to_string(rig.top) + "\n");
  graphics.minimised = false;
  EXPECT_EQ(RunColour({"--colour", "3A3128", "--rect", "500,0,600,10"}), 1);
  EXPECT_EQ(err.str(), "vorrel-cli: 找色失败：无法截取窗口画面（找色范围不在窗口客户区内），窗口句柄 " +
                           std::to_string(rig.top) + "\n");

  std::string error;
  const auto options = ParseFindColourOptions({"--hwnd", "987654", "--colour", "000000"}, error);
  ASSERT_TRUE(options);
  err.str("");
  EXPECT_EQ(RunFindColourCommand(*options, rig.object, graphics, out, err), 2);
  // In the words of the program's box and of findimage.
  EXPECT_EQ(err.str(), "vorrel-cli: 绑定窗口失败：找不到这个窗口，或它不属于任何线程。窗口句柄：987654\n");
}

TEST(FindColourOptions, ReadsWhatTheUserTypedAndSaysWhatIsWrong) {
  std::string error;
  auto options =
      ParseFindColourOptions({"--colour", "C81E1E|1:0:FAFAFA", "--hwnd", "66", "--rect", "-5,0,40,50", "--wait", "300"},
                             error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->window, 66);
  EXPECT_EQ(options->pattern.points.size(), 2u);
  EXPECT_EQ(options->area, (Rect{-5, 0, 40, 50}));
  EXPECT_EQ(options->waitMs, 300);
  options = ParseFindColourOptions({"--hwnd", "66", "--colour", "000000"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->area, (Rect{0, 0, 9999, 9999}));
  EXPECT_EQ(options->waitMs, 0);
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{}, "findcolor 要给出 --hwnd 和 --colour"},
      {{"--hwnd", "66"}, "findcolor 要给出 --hwnd 和 --colour"},
      {{"--colour", "000000"}, "findcolor 要给出 --hwnd 和 --colour"},
      {{"--hwnd", "x", "--colour", "000000"}, "--hwnd 要写十进制的窗口句柄，不是“x”"},
      {{"--hwnd", "66", "--colour", "00000G"}, "--colour “00000G”写得不对：第1个点的颜色不是六位十六进制数"},
      {{"--hwnd", "66", "--colour", "000000", "--rect", "1,2,3"}, "--rect 要写成“左,上,右,下”四个整数，不是“1,2,3”"},
      {{"--hwnd", "66", "--colour", "000000", "--rect", "1,2,3,4,5"},
       "--rect 要写成“左,上,右,下”四个整数，不是“1,2,3,4,5”"},
      {{"--hwnd", "66", "--colour", "000000", "--wait", "-1"}, "--wait 要写0或更大的整数（毫秒），不是“-1”"},
      {{"--hwnd", "66", "--colour", "000000", "--color", "1"}, "未知的选项 --color"},
      {{"--hwnd", "66", "--colour"}, "--colour 后面缺少值"},
  };
  for (const auto& [args, message] : bad) {
    error.clear();
    EXPECT_FALSE(ParseFindColourOptions(args, error)) << ::testing::PrintToString(args);
    EXPECT_EQ(error, message) << ::testing::PrintToString(args);
  }
}

using Bytes = std::vector<std::uint8_t>;
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes Be(std::uint32_t v, int n) {
  Bytes b;
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return b;
}
Bytes Le(std::uint32_t v, int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return b;
}

// A template whose header declares 16384 x 16384 pixels and that holds no
// pixels at all: the explanation comes from the header, as the search's
// refusal does, and no decoder is asked (decoding such a picture took
// seconds; this one would not even decode).
TEST_F(FindImageCommandTest, AHugeTemplateIsExplainedFromItsHeaderAlone) {
  constexpr std::uint32_t kSide = 16384;
  const struct {
    const char* name;
    Bytes bytes;
  } headers[] = {
      {"huge.png", Concat({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Be(13, 4), {'I', 'H', 'D', 'R'}, Be(kSide, 4),
                           Be(kSide, 4), {8, 2, 0, 0, 0}, Be(0, 4)})},
      {"huge.jpg", Concat({{0xFF, 0xD8, 0xFF, 0xC0}, Be(17, 2), {8}, Be(kSide, 2), Be(kSide, 2), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}})},
      {"huge.gif", Concat({{'G', 'I', 'F', '8', '9', 'a'}, Le(kSide, 2), Le(kSide, 2), {0, 0, 0, 0x2C}, Le(0, 4),
                           Le(kSide, 2), Le(kSide, 2), {0}})},
      // 8 bits a pixel, which the system decodes: its header is read too.
      {"huge8.bmp", Concat({{'B', 'M'}, Le(1078, 4), Le(0, 4), Le(1078, 4), Le(40, 4), Le(kSide, 4), Le(kSide, 4),
                            Le(1, 2), Le(8, 2), Le(0, 4), Le(0, 4)})},
  };
  for (const auto& header : headers) {
    out.str("");
    err.str("");
    graphics.decodes = 0;
    const std::string path = WriteTemp(header.name, header.bytes);
    EXPECT_EQ(Run({"--hwnd", std::to_string(rig.top), "--bmp", path}), 1) << header.name;
    EXPECT_EQ(out.str(), "not found\n");
    EXPECT_EQ(err.str(), "vorrel-cli: 图片 " + path + " 有 16384×16384，比窗口的客户区（400×300）大：永远找不到\n");
    EXPECT_EQ(graphics.decodes, 0) << header.name;
    std::filesystem::remove(path);
  }
}

// The object's operation: its bound window is captured, and a click on the
// found point (plus the offset) reaches the child window under it.
TEST(FindImageOnObject, ClicksThroughTheObject) {
  AutomationRig rig;
  rig.BindTop();
  FrameGraphics graphics;
  graphics.frame = MakeImage(400, 300);
  const Image mark = Mark();
  Place(graphics.frame, mark, 8, 6);
  const std::string path = WriteTemp("object.bmp", WriteBitmap24(mark));
  FindImageCall call;
  call.right = 1919;
  call.bottom = 1079;
  call.paths = path;
  call.click = 1;
  call.clickOffsetX = 2;
  call.clickOffsetY = 4;  // (10, 10): the button's client (0, 0)
  rig.Take();
  ASSERT_EQ(FindImage(rig.object, graphics, call), 1);
  std::filesystem::remove(path);
  EXPECT_EQ(call.foundX, 8);
  EXPECT_EQ(call.foundY, 6);
  const std::vector<std::string> trace = rig.Take();
  ASSERT_FALSE(trace.empty());
  EXPECT_NE(std::find(trace.begin(), trace.end(), "P ldown 1 @button"), trace.end());
  EXPECT_EQ(trace.back(), "P lup 0 @button");

  call.paths = path;  // removed now: the object's message box tells
  EXPECT_EQ(FindImage(rig.object, graphics, call), 0);
  ASSERT_EQ(rig.fake.informationBoxes.size(), 1u);
  EXPECT_NE(rig.fake.informationBoxes[0].find(path), std::string::npos);
}


// Repeated calls of one object: an unchanged file is read once, a changed
// one again; the capture goes into the same memory each time; all of it is
// let go when the binding ends.
TEST(FindImageOnObject, KeepsTemplatesAndCaptureMemoryWhileBound) {
  AutomationRig rig;
  rig.BindTop();
  FrameGraphics graphics;
  graphics.frame = MakeImage(400, 300);
  const Image mark = Mark();
  Image other = Mark();
  std::reverse(other.pixels.begin(), other.pixels.end());
  Place(graphics.frame, mark, 8, 6);
  Place(graphics.frame, other, 100, 50);
  const std::string path = WriteTemp("kept.bmp", WriteBitmap24(mark));
  auto find = [&] {
    FindImageCall call;
    call.right = 1919;
    call.bottom = 1079;
    call.paths = path;
    call.colour = "000000";
    EXPECT_EQ(FindImage(rig.object, graphics, call), 1);
    return Point{call.foundX, call.foundY};
  };
  EXPECT_EQ(find(), (Point{8, 6}));
  ASSERT_NE(rig.object.findImageMemory, nullptr);
  EXPECT_EQ(rig.object.findImageMemory->templates.Entries(), 1u);
  EXPECT_EQ(find(), (Point{8, 6}));

  // The same size written again: found where the new picture is.
  const auto written = std::filesystem::last_write_time(path);
  WriteTemp("kept.bmp", WriteBitmap24(other));
  std::filesystem::last_write_time(path, written + std::chrono::seconds(2));
  EXPECT_EQ(find(), (Point{100, 50}));
  EXPECT_EQ(rig.object.findImageMemory->templates.Entries(), 1u);
  std::filesystem::remove(path);

  ASSERT_EQ(graphics.slots.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(graphics.slots[i], &rig.object.findImageMemory->surface);
    EXPECT_EQ(graphics.memory[i], graphics.memory[0]);
  }
  ASSERT_NE(KeptPixels(rig.object), nullptr);
  EXPECT_EQ(KeptPixels(rig.object)->pixels.data(), graphics.memory[0]);
  EXPECT_TRUE(rig.object.findImageMemory->frame.pixels.empty());  // searched in the surface, no copy

  rig.object.UnbindWindow();
  EXPECT_EQ(rig.object.findImageMemory, nullptr);
}


// Past the process's budget an object keeps no capture memory: 88 objects
// with full-screen captures must not exhaust a 32-bit process.
TEST(FindImageOnObject, CaptureMemoryIsKeptOnlyWithinTheProcessBudget) {
  AutomationRig rig;
  rig.BindTop();
  FrameGraphics graphics;
  graphics.frame = MakeImage(400, 300);
  const std::string path = WriteTemp("budget.bmp", WriteBitmap24(Mark()));
  auto find = [&] {
    FindImageCall call;
    call.right = 1919;
    call.bottom = 1079;
    call.paths = path;
    FindImage(rig.object, graphics, call);
  };
  const std::size_t before = KeptCaptureBytes();
  SetKeptCaptureBudget(before + 400 * 300 * 3 - 1);
  find();
  ASSERT_NE(rig.object.findImageMemory, nullptr);
  EXPECT_EQ(rig.object.findImageMemory->surface, nullptr);
  EXPECT_EQ(rig.object.findImageMemory->frame.pixels.capacity(), 0u);
  EXPECT_EQ(KeptCaptureBytes(), before);
  EXPECT_EQ(rig.object.findImageMemory->templates.Entries(), 1u);  // templates have their own bound

  SetKeptCaptureBudget(kKeptCaptureBudget);
  find();
  ASSERT_NE(KeptPixels(rig.object), nullptr);
  EXPECT_EQ(KeptPixels(rig.object)->pixels.size(), 400u * 300 * 3);
  EXPECT_EQ(KeptCaptureBytes(), before + KeptPixels(rig.object)->pixels.capacity());
  find();  // counted once however often it is kept
  EXPECT_EQ(KeptCaptureBytes(), before + KeptPixels(rig.object)->pixels.capacity());
  rig.object.UnbindWindow();
  EXPECT_EQ(KeptCaptureBytes(), before);
  std::filesystem::remove(path);
}

// The most workers a run has, each searching a full-screen window: what
// they keep between calls stays within the process's capture budget, and
// with their template caches full and a capture in flight in every one,
// find-image holds at most 1.5 GB of a 32-bit process's 2 GB (its code,
// thread stacks and the scripts need the rest).
TEST(FindImageOnObject, EightyEightWorkersKeepWithinTheBudgetsOfA32BitProcess) {
  constexpr int kWorkers = 88;
  constexpr std::size_t kScreenBytes = std::size_t{1920} * 1080 * 3;
  if constexpr (sizeof(void*) == 4) {
    EXPECT_LE(kKeptCaptureBudget + kWorkers * (TemplateCache::kMaxBytes + kScreenBytes), std::size_t{1536} << 20);
  }
  FrameGraphics graphics;
  graphics.frame = MakeImage(1920, 1080);
  Place(graphics.frame, Mark(), 0, 0);  // found at once: the captures are what is measured
  const std::string path = WriteTemp("workers.bmp", WriteBitmap24(Mark()));
  const std::size_t before = KeptCaptureBytes();
  std::vector<std::unique_ptr<AutomationRig>> workers;
  int keeping = 0;
  for (int i = 0; i < kWorkers; ++i) {
    workers.push_back(std::make_unique<AutomationRig>());
    AutomationRig& rig = *workers.back();
    rig.BindTop();
    FindImageCall call;
    call.right = 1919;
    call.bottom = 1079;
    call.paths = path;
    ASSERT_EQ(FindImage(rig.object, graphics, call), 1) << i;
    ASSERT_LE(KeptCaptureBytes() - before, kKeptCaptureBudget) << i;
    EXPECT_LE(rig.object.findImageMemory->templates.Bytes(), TemplateCache::kMaxBytes);
    if (KeptPixels(rig.object) != nullptr) ++keeping;
  }
  // As many as the budget holds.
  EXPECT_EQ(keeping, std::min<std::size_t>(kWorkers, (kKeptCaptureBudget - before) / kScreenBytes));
  workers.clear();
  EXPECT_EQ(KeptCaptureBytes(), before);
  std::filesystem::remove(path);
}

// Each capture takes a while, so that captures of several threads overlap,
// and notes the most in progress at once and the most capture memory the
// process counted meanwhile.
class SlowGraphics : public GraphicsPort {
 public:
  Image frame;
  std::atomic<int> inProgress{0};
  std::atomic<int> mostInProgress{0};
  std::atomic<std::size_t> mostHeld{0};
  bool DescribeClient(WindowHandle, ClientView& view) override {
    view = {frame.width, frame.height, false, false};
    return true;
  }
  bool CopyShown(WindowHandle, const Rect& area, Image& image, SurfaceSlot*) override {
    Raise(mostInProgress, ++inProgress);
    Raise(mostHeld, CaptureBytesHeld());
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    image.pixels.resize(image.Stride() * image.height);
    for (int row = 0; row < image.height; ++row)
      std::copy_n(frame.At(area.left, area.top + row), image.Stride(), image.At(0, row));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    --inProgress;
    return true;
  }
  bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    return CopyShown(window, area, image, surface);
  }
  std::optional<Image> Decode(std::span<const std::uint8_t>, ImageSize) override { return std::nullopt; }

 private:
  template <typename T>
  static void Raise(std::atomic<T>& most, T value) {
    for (T seen = most.load(); value > seen && !most.compare_exchange_weak(seen, value);) {
    }
  }
};

// Workers searching at the same time hold no more capture memory together
// than the process's budget: a capture that does not fit waits for calls in
// progress to give theirs back, and every call still finds its template.
TEST(FindImageOnObject, CapturesInProgressStayWithinTheProcessBudget) {
  constexpr int kWorkers = 12;
  constexpr int kCalls = 8;
  constexpr int kWidth = 200, kHeight = 150;
  // The surface the search reads in place: no frame beside it.
  constexpr std::size_t kCapture = std::size_t{kWidth} * kHeight * 4;
  SlowGraphics graphics;
  graphics.frame = MakeImage(kWidth, kHeight);
  Place(graphics.frame, Mark(), 0, 0);
  const std::string path = WriteTemp("inprogress.bmp", WriteBitmap24(Mark()));
  const std::size_t before = CaptureBytesHeld();
  SetKeptCaptureBudget(KeptCaptureBytes() + kCapture);  // one worker keeps its capture
  SetCaptureBudget(before + 3 * kCapture);
  std::vector<std::unique_ptr<AutomationRig>> workers;
  for (int i = 0; i < kWorkers; ++i) {
    workers.push_back(std::make_unique<AutomationRig>());
    workers.back()->BindTop();
  }
  std::atomic<int> found{0};
  std::vector<std::thread> threads;
  for (auto& worker : workers) {
    threads.emplace_back([&, rig = worker.get()] {
      for (int c = 0; c < kCalls; ++c) {
        FindImageCall call;
        call.right = kWidth - 1;
        call.bottom = kHeight - 1;
        call.paths = path;
        found += FindImage(rig->object, graphics, call);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(found, kWorkers * kCalls);
  EXPECT_LE(graphics.mostHeld.load(), before + 3 * kCapture);
  EXPECT_LE(graphics.mostInProgress.load(), 3);
  EXPECT_GE(graphics.mostInProgress.load(), 1);
  workers.clear();
  EXPECT_EQ(CaptureBytesHeld(), before);
  SetKeptCaptureBudget(kKeptCaptureBudget);
  SetCaptureBudget(kCaptureBudget);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vorrel::testing

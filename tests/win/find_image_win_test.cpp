// The image search against real windows of another process: the probe's
// picture child, searched in the client area of the probe's top-level window
// and in the client area of the child itself (as a run bound to a child
// control does), through FindImage and through vorrel-cli findimage.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/image/bitmap_file.h"
#include "automation/clock.h"
#include "automation/image/find_image.h"
#include "automation/plugin_library.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_process.h"
#include "probe_picture.h"
#include "probe_protocol.h"

namespace vorrel::testing {
namespace {

// The same picture as a 32-bit bitmap: not ours to read, the system decoder's.
std::vector<std::uint8_t> Bitmap32(const Image& image) {
  std::vector<std::uint8_t> file = WriteBitmap24(MakeImage(1, 1));
  file.resize(54);
  const std::uint32_t arraySize = static_cast<std::uint32_t>(image.width * image.height * 4);
  const std::uint32_t fileSize = 54 + arraySize;
  std::memcpy(file.data() + 2, &fileSize, 4);
  std::memcpy(file.data() + 18, &image.width, 4);
  std::memcpy(file.data() + 22, &image.height, 4);
  file[28] = 32;
  std::memcpy(file.data() + 34, &arraySize, 4);
  for (int row = image.height - 1; row >= 0; --row)
    for (int column = 0; column < image.width; ++column) {
      const std::uint8_t* p = image.At(column, row);
      file.insert(file.end(), {p[0], p[1], p[2], 0});
    }
  return file;
}

// One period of the checker, found at the copy nearest each starting corner.
const Point kCheckerFirst[] = {ProbePictureInTop(100, 30), ProbePictureInTop(100, 60), ProbePictureInTop(130, 30), ProbePictureInTop(130, 60)};
// The same in the picture child's own client area.
const Point kCheckerFirstInPicture[] = {{100, 30}, {100, 60}, {130, 30}, {130, 60}};

class FindImageWin : public ::testing::Test {
 protected:
  // Each test puts its probe at its own place, above every other window, so
  // that the probes of tests running at the same time never cover it.
  void StartProbe(const wchar_t* title, int screenX, int screenY) {
    probe_ = std::make_unique<ProbeProcess>(title);
    ASSERT_TRUE(probe_->Ready());
    top_ = probe_->Hwnd("top");
    picture_ = probe_->Hwnd("picture");
    SetWindowPos(top_, HWND_TOPMOST, screenX, screenY, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    checker_ = WriteTemplateFile(L"checker", WriteBitmap24(CutProbePicture(100, 30, 10, 10)));
    gradient_ = WriteTemplateFile(L"gradient", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
    Image absent = CutProbePicture(20, 50, 12, 8);
    absent.At(5, 5)[1] ^= 0x80;
    absent_ = WriteTemplateFile(L"absent", WriteBitmap24(absent));
    std::vector<std::uint8_t> truncated = WriteBitmap24(CutProbePicture(20, 50, 12, 8));
    truncated.resize(60);
    corrupt_ = WriteTemplateFile(L"corrupt", truncated);
    wic_ = WriteTemplateFile(L"wic", Bitmap32(CutProbePicture(20, 50, 12, 8)));
    Image cornered = CutProbePicture(20, 50, 12, 8);
    for (auto [x, y] : {std::pair{0, 0}, {11, 0}, {0, 7}, {11, 7}}) {
      std::uint8_t* p = cornered.At(x, y);
      p[0] = 255, p[1] = 0, p[2] = 255;  // transparent: nowhere in the picture
    }
    transparent_ = WriteTemplateFile(L"transparent", WriteBitmap24(cornered));
    // The probe paints its picture after it reports ready; wait for it.
    ASSERT_TRUE(Find(gradient_, 0, 10000)) << "the picture never showed";
  }

  void TearDown() override {
    for (const std::string& path : {checker_, gradient_, absent_, corrupt_, wic_, transparent_}) {
      DeleteFileW(Widen(path).c_str());
    }
  }

  std::optional<Point> Find(const std::string& path, int direction, int timeoutMs = 0, HWND window = nullptr) {
    AutomationObject object(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
    object.silent = 1;
    EXPECT_EQ(object.BindWindow(reinterpret_cast<std::intptr_t>(window ? window : top_), 3, 2, 1), 1);
    FindImageCall call;
    call.right = GetSystemMetrics(SM_CXSCREEN) - 1;
    call.bottom = GetSystemMetrics(SM_CYSCREEN) - 1;
    call.paths = path;
    call.colour = "000000";
    call.direction = direction;
    call.timeoutMs = timeoutMs;
    const int found = FindImage(object, SystemGraphics(), call);
    object.UnbindWindow();
    if (found != 1) return std::nullopt;
    return Point{call.foundX, call.foundY};
  }

  CliResult Cli(const std::string& path, const std::wstring& more = L"", HWND window = nullptr) {
    return RunCli(L"findimage --hwnd " + std::to_wstring(reinterpret_cast<std::uintptr_t>(window ? window : top_)) +
                  L" --bmp \"" + Widen(path) + L"\"" + more);
  }

  std::unique_ptr<ProbeProcess> probe_;
  HWND top_ = nullptr;
  HWND picture_ = nullptr;
  std::string checker_, gradient_, absent_, corrupt_, wic_, transparent_;
};

TEST_F(FindImageWin, FindsTemplatesCutFromTheWindowInEveryDirection) {
  StartProbe(L"Find image", 560, 60);
  for (int direction = 0; direction < 4; ++direction) {
    EXPECT_EQ(Find(checker_, direction), kCheckerFirst[direction]) << direction;
    EXPECT_EQ(Find(gradient_, direction), ProbePictureInTop(20, 50)) << direction;
    EXPECT_EQ(Find(wic_, direction), ProbePictureInTop(20, 50)) << direction;
    EXPECT_EQ(Find(transparent_, direction), ProbePictureInTop(20, 50)) << direction;
    EXPECT_FALSE(Find(absent_, direction)) << direction;
    EXPECT_FALSE(Find(corrupt_, direction)) << direction;
  }
}

TEST_F(FindImageWin, CommandLinePrintsTheClientPoint) {
  StartProbe(L"Find image cli", 560, 520);
  for (int direction = 0; direction < 4; ++direction) {
    const CliResult r = Cli(checker_, L" --direction " + std::to_wstring(direction));
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    const Point p = kCheckerFirst[direction];
    EXPECT_EQ(r.out, std::to_string(p.x) + " " + std::to_string(p.y) + "\n") << direction;
  }
  CliResult r = Cli(gradient_, L" --similarity 1 --deviation 000000");
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, std::to_string(ProbePictureInTop(20, 50).x) + " " + std::to_string(ProbePictureInTop(20, 50).y) + "\n");
  for (const std::string& path : {absent_, corrupt_}) {
    r = Cli(path);
    EXPECT_EQ(r.exitCode, 1u) << path;
    EXPECT_EQ(r.out, "not found\n") << path;
  }
  r = Cli(checker_, L" --direction 5");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_NE(r.err.find("--direction"), std::string::npos) << r.err;
}

TEST_F(FindImageWin, FindsTemplatesInAChildWindowOfAnotherProcessAtItsClientPoint) {
  StartProbe(L"Find image child", 60, 560);
  for (int direction = 0; direction < 4; ++direction) {
    EXPECT_EQ(Find(checker_, direction, 0, picture_), kCheckerFirstInPicture[direction]) << direction;
    EXPECT_EQ(Find(gradient_, direction, 0, picture_), (Point{20, 50})) << direction;
    EXPECT_EQ(Find(transparent_, direction, 0, picture_), (Point{20, 50})) << direction;
    EXPECT_FALSE(Find(absent_, direction, 0, picture_)) << direction;
  }
  const CliResult r = Cli(gradient_, L" --similarity 1", picture_);
  EXPECT_EQ(r.exitCode, 0u) << r.err;
  EXPECT_EQ(r.out, "20 50\n");
  const CliResult checker = Cli(checker_, L" --direction 3", picture_);
  EXPECT_EQ(checker.exitCode, 0u) << checker.err;
  EXPECT_EQ(checker.out, "130 60\n");
  EXPECT_EQ(Cli(absent_, L"", picture_).out, "not found\n");
}

}  // namespace
}  // namespace vorrel::testing

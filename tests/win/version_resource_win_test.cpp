// The built programs carry what Explorer shows of them: the release number
// from the file VERSION in their version resource, and the program's icon
// with every size Windows asks for.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "probe_process.h"
#include "ui/kit/crosshair_win32.h"
#include "ui/main_window/main_window_layout.h"
#include "vorrel_version.h"

namespace vorrel {
namespace {

struct Program {
  const wchar_t* file;
  const char* description;
};

constexpr Program kPrograms[] = {
    {L"vorrel.exe", "Vorrel【多线程】点击器"},
    {L"vorrel-cli.exe", "Vorrel命令行运行器"},
};

std::wstring ProgramPath(const Program& program) { return testing::ExeDir() + L"\\" + program.file; }

std::vector<BYTE> VersionBlock(const std::wstring& path) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<BYTE> block(size);
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) block.clear();
  return block;
}

// A string of the block's first translation, or "<missing>".
std::string VersionString(std::vector<BYTE>& block, const wchar_t* name) {
  struct Translation {
    WORD language;
    WORD codePage;
  }* translations = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    return "<missing>";
  }
  wchar_t query[80];
  swprintf(query, 80, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language, translations->codePage, name);
  wchar_t* value = nullptr;
  if (!VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&value), &length) || !value) return "<missing>";
  return Narrow(value);
}

TEST(VersionResource, BothProgramsCarryTheReleaseNumber) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(Narrow(program.file));
    std::vector<BYTE> block = VersionBlock(ProgramPath(program));
    ASSERT_FALSE(block.empty()) << "no version resource";

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(VORREL_VERSION_MINOR, VORREL_VERSION_MAJOR);
    const DWORD low = MAKELONG(VORREL_VERSION_TWEAK, VORREL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(VersionString(block, L"ProductName"), "Vorrel");
    EXPECT_EQ(VersionString(block, L"ProductVersion"), VORREL_VERSION);
    EXPECT_EQ(VersionString(block, L"FileVersion"), VORREL_VERSION);
    EXPECT_EQ(VersionString(block, L"FileDescription"), program.description);
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), Narrow(program.file));
  }
}

TEST(VersionResource, CaptionNamesTheSameRelease) {
  // The number a user reads in the window matches the one in the file.
  std::vector<BYTE> block = VersionBlock(ProgramPath(kPrograms[0]));
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(std::string(kMainCaption), "Vorrel【多线程】点击器 V" + VersionString(block, L"ProductVersion") + "版");
}

TEST(VersionResource, BothProgramsHaveTheIconInEverySize) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(Narrow(program.file));
    HMODULE module = LoadLibraryExW(ProgramPath(program).c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_NE(found, nullptr) << "no icon group 1";
    // The group: a 6-byte header (reserved, type 1, count), then 14-byte
    // entries whose first byte is the width (0 for 256).
    const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    ASSERT_NE(group, nullptr);
    ASSERT_GE(size, 6u);
    const WORD type = group[2] | group[3] << 8;
    const WORD count = group[4] | group[5] << 8;
    EXPECT_EQ(type, 1);
    ASSERT_GE(size, 6u + 14u * count);
    std::set<int> widths;
    for (WORD i = 0; i < count; ++i) {
      const BYTE* entry = group + 6 + 14 * i;
      widths.insert(entry[0] == 0 ? 256 : entry[0]);
      EXPECT_EQ(entry[6] | entry[7] << 8, 32) << "bits per pixel of entry " << i;
    }
    EXPECT_EQ(widths, (std::set<int>{16, 32, 48, 256}));
    // Windows can make a usable icon of it at the sizes the shell asks for.
    for (int side : {16, 32, 48, 256}) {
      HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
      EXPECT_NE(icon, nullptr) << side;
      if (icon) DestroyIcon(icon);
    }
    FreeLibrary(module);
  }
}

// The window picker's crosshair comes drawn at each common scale, its hot
// spot on its centre, so no scale shows a smaller picture stretched.
TEST(VersionResource, TheCrosshairHasASizeForEachCommonScale) {
  HMODULE module = LoadLibraryExW(ProgramPath(kPrograms[0]).c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(2), RT_GROUP_CURSOR);
  ASSERT_NE(found, nullptr) << "no cursor group 2";
  // The group: a 6-byte header (reserved, type 2, count), then 14-byte
  // entries: width and height (twice the side: image and mask) as words,
  // planes, bits, size, and the image's resource id as the last word.
  const BYTE* group = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  ASSERT_NE(group, nullptr);
  ASSERT_GE(size, 6u);
  const WORD count = group[4] | group[5] << 8;
  ASSERT_GE(size, 6u + 14u * count);
  std::set<int> sides;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = group + 6 + 14 * i;
    const int side = entry[0] | entry[1] << 8;
    sides.insert(side);
    const WORD id = entry[12] | entry[13] << 8;
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), RT_CURSOR);
    ASSERT_NE(image, nullptr) << side;
    // A cursor image begins with its hot spot (two words), then its bitmap.
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
    const int hotX = bytes[0] | bytes[1] << 8, hotY = bytes[2] | bytes[3] << 8;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes + 4);
    EXPECT_EQ(header->biWidth, side);
    EXPECT_EQ(header->biHeight, 2 * side);
    EXPECT_LE(std::abs(2 * hotX - (side - 1)), 2) << side;
    EXPECT_EQ(hotX, hotY) << side;
  }
  EXPECT_EQ(sides, (std::set<int>{32, 40, 48, 64}));
  // Each is loaded at its own size.
  for (int side : {32, 40, 48, 64}) {
    HCURSOR cursor = LoadCrosshair(module, side);
    ASSERT_NE(cursor, nullptr) << side;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    BITMAP bits{};
    GetObjectW(info.hbmMask, sizeof bits, &bits);
    EXPECT_EQ(bits.bmWidth, side);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
  }
  FreeLibrary(module);
}

}  // namespace
}  // namespace vorrel

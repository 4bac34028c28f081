// Reading files by path on the real system: only regular files of a sane
// size are read, so a template path naming a console, a device, a pipe or a
// folder can neither block a worker nor fill its memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "automation/automation_object.h"
#include "automation/clock.h"
#include "automation/image/find_image.h"
#include "automation/plugin_library.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::string TempFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, path);
  std::wstring folder(path, n);
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return Narrow(folder);
}

TEST(FileIoWin, ConsolesDevicesPipesAndFoldersAreNotRead) {
  const std::wstring pipeName = L"\\\\.\\pipe\\vorrel-file-io-test";
  HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  for (const std::string& path : {std::string("CON"), std::string("NUL"), std::string("CONIN$"), Narrow(pipeName),
                                   std::string("//./pipe/vorrel-file-io-test"), std::string("\\\\.\\C:"),
                                   TempFolder()}) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;
    EXPECT_FALSE(ReadWholeFile(path, bytes, error)) << path;
    // A folder, or a console where there is none, may already fail to
    // open; what matters is that nothing is read.
    EXPECT_FALSE(error.empty()) << path;
  }
  CloseHandle(pipe);
}

TEST(FileIoWin, FilesLargerThanTheCapAreNotRead) {
  const std::wstring path = TempFilePath(L"big");
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  size.QuadPart = static_cast<LONGLONG>(kMaxReadBytes) + 1;
  ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
  std::string bytes, error;
  EXPECT_FALSE(ReadWholeFile(Narrow(path), bytes, error));
  EXPECT_EQ(error, kFileTooLargeText);
  EXPECT_TRUE(bytes.empty());
  DeleteFileW(path.c_str());
}

TEST(FileIoWin, ATemplateThatIsNoFileIsACannotReadOfTheSearch) {
  ProbeProcess probe(L"File io template");
  ASSERT_TRUE(probe.Ready());
  AutomationObject object(SystemWindowSystem(), SystemClock(), SystemPluginLibrary());
  ASSERT_EQ(object.BindWindow(reinterpret_cast<std::intptr_t>(probe.Hwnd("top")), 3, 2, 1), 1);
  std::vector<std::string> reports;
  FindImageCall call;
  call.right = 1279;
  call.bottom = 1023;
  call.paths = "CON|NUL";
  EXPECT_EQ(FindImage(object, SystemGraphics(), call, [&](std::string_view text) { reports.emplace_back(text); }), 0);
  object.UnbindWindow();
  // Without a console (as under the test harness) CON does not even open.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].starts_with("找图失败：无法读取图片文件 CON（")) << reports[0];
  EXPECT_EQ(reports[1], "找图失败：无法读取图片文件 NUL（不是普通文件）");
}


TEST(FileIoWin, StampsTellSizeAndWriteTimeOfRegularFilesOnly) {
  const std::string path = TempFolder() + "\\vorrel-stamp-" + std::to_string(GetCurrentProcessId()) + ".bmp";
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, "abc", error)) << error;
  FileStamp first;
  ASSERT_TRUE(StampFile(path, first, error)) << error;
  EXPECT_EQ(first.size, 3u);

  // The same size written at another time: another stamp.
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME later{};
  ULARGE_INTEGER t;
  t.QuadPart = static_cast<std::uint64_t>(first.modified) + 20000000;  // 2 s on
  later.dwLowDateTime = t.LowPart;
  later.dwHighDateTime = t.HighPart;
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &later));
  CloseHandle(h);
  FileStamp second;
  ASSERT_TRUE(StampFile(path, second, error));
  EXPECT_EQ(second.size, 3u);
  EXPECT_EQ(second.modified, first.modified + 20000000);
  DeleteFileW(Widen(path).c_str());

  // What cannot be read has no stamp (the search then reads it, and says
  // why that failed); a missing file gives the same reason.
  for (const std::string& other : {path, TempFolder(), std::string("\\\\.\\NUL")}) {
    std::string readError, stampError, bytes;
    EXPECT_FALSE(ReadWholeFile(other, bytes, readError));
    FileStamp none;
    EXPECT_FALSE(StampFile(other, none, stampError)) << other;
    EXPECT_FALSE(stampError.empty()) << other;
    if (other == path) {
      EXPECT_EQ(stampError, readError);
    }
  }
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(Widen(folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Narrow(name));
  } while (FindNextFileW(h, &found));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// A save goes through a temporary file that no one else has: a user's
// "<name>.tmp" beside the target stays as it was, and nothing is left
// behind, whether the save succeeds or fails.
TEST(FileIoWin, SavingTouchesNoFileButTheTargetAndLeavesNoTemporaryFile) {
  const std::string folder = Narrow(TempFilePath(L"save-folder"));
  ASSERT_TRUE(CreateDirectoryW(Widen(folder).c_str(), nullptr));
  const std::string target = folder + "\\job.txt";
  std::string error;
  ASSERT_TRUE(WriteWholeFile(target + ".tmp", "the user's own file", error)) << error;
  ASSERT_TRUE(WriteWholeFile(target, "first", error)) << error;
  ASSERT_TRUE(WriteWholeFile(target, "second", error)) << error;
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, bytes, error));
  EXPECT_EQ(bytes, "second");
  ASSERT_TRUE(ReadWholeFile(target + ".tmp", bytes, error));
  EXPECT_EQ(bytes, "the user's own file");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"job.txt", "job.txt.tmp"}));

  // A folder in the target's place cannot be replaced: the save fails and
  // its temporary file goes.
  const std::string blocked = folder + "\\blocked";
  ASSERT_TRUE(CreateDirectoryW(Widen(blocked).c_str(), nullptr));
  EXPECT_FALSE(WriteWholeFile(blocked, "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"blocked", "job.txt", "job.txt.tmp"}));

  RemoveDirectoryW(Widen(blocked).c_str());
  DeleteFileW(Widen(target).c_str());
  DeleteFileW(Widen(target + ".tmp").c_str());
  RemoveDirectoryW(Widen(folder).c_str());
}

}  // namespace
}  // namespace vorrel::testing

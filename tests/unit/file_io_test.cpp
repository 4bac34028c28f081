#include "base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vorrel {
namespace {

// A fresh folder of its own under the system's temporary folder.
struct TempFolder {
  TempFolder() {
    char name[] = "/tmp/vorrel-file-io-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

TEST(FileIo, OnlyRegularFilesAreRead) {
  TempFolder folder;
  const std::string fifo = folder.path + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A pipe without a writer would block the reader; a folder or a device
  // is no file; none of them is read.
  for (const std::string& path : {fifo, folder.path, std::string("/dev/zero"), std::string("/dev/null")}) {
    std::string bytes = "kept", error;
    EXPECT_FALSE(ReadWholeFile(path, bytes, error)) << path;
    EXPECT_EQ(error, kNotARegularFileText) << path;
  }
}

TEST(FileIo, FilesLargerThanTheCapAreNotRead) {
  TempFolder folder;
  const std::string path = folder.path + "/big.bmp";
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Sparse: the size is claimed without writing 64 MiB.
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(kMaxReadBytes) + 1), 0);
  close(fd);
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(ReadWholeFile(path, bytes, error));
  EXPECT_EQ(error, kFileTooLargeText);
  EXPECT_TRUE(bytes.empty());

  // Up to the cap is read, and a smaller cap is honoured too.
  ASSERT_EQ(truncate(path.c_str(), 1000), 0);
  EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 1000u);
  EXPECT_FALSE(ReadWholeFile(path, bytes, error, 999));
  EXPECT_EQ(error, kFileTooLargeText);
  std::string text;
  EXPECT_TRUE(ReadWholeFile(path, text, error, 1000));
  EXPECT_EQ(text, std::string(1000, '\0'));
}


TEST(FileIo, StampsTellSizeAndWriteTimeOfRegularFilesOnly) {
  TempFolder folder;
  const std::string path = folder.path + "/t.bmp";
  std::string error;
  ASSERT_TRUE(WriteWholeFile(path, "abc", error)) << error;
  FileStamp first;
  ASSERT_TRUE(StampFile(path, first, error)) << error;
  EXPECT_EQ(first.size, 3u);

  // Written again with the same size at another time: another stamp.
  ASSERT_TRUE(WriteWholeFile(path, "xyz", error)) << error;
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 5}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  FileStamp second;
  ASSERT_TRUE(StampFile(path, second, error));
  EXPECT_EQ(second.size, 3u);
  EXPECT_NE(second, first);
  FileStamp again;
  ASSERT_TRUE(StampFile(path, again, error));
  EXPECT_EQ(again, second);

  // What cannot be read has no stamp, and the same reason.
  const std::string fifo = folder.path + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& other : {folder.path + "/missing.bmp", fifo, folder.path, std::string("/dev/null")}) {
    std::string readError, stampError;
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(other, bytes, readError));
    FileStamp none;
    EXPECT_FALSE(StampFile(other, none, stampError)) << other;
    EXPECT_EQ(stampError, readError) << other;
  }
}

}  // namespace
}  // namespace vorrel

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

}  // namespace
}  // namespace vorrel

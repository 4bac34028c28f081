// The release number is written once, in the file VERSION; everything a user
// reads it from must show that same number.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cli/usage.h"
#include "ui/main_window/main_window_layout.h"
#include "vorrel_version.h"

namespace vorrel {
namespace {

TEST(ReleaseNumber, ComesFromTheVersionFile) {
  std::ifstream file(std::string(VORREL_SOURCE_ROOT) + "/VERSION");
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_EQ(line, VORREL_VERSION);
  // The numbers of the version resource are the same release.
  const std::string numbers = std::to_string(VORREL_VERSION_MAJOR) + "." + std::to_string(VORREL_VERSION_MINOR);
  EXPECT_TRUE(line == numbers || line.starts_with(numbers + ".")) << line;
}

TEST(ReleaseNumber, CaptionAndRunnerHelpNameIt) {
  EXPECT_EQ(std::string(kMainCaption), std::string("Vorrel【多线程】点击器 V") + VORREL_VERSION + "版");
  const std::string help = HelpText();
  EXPECT_EQ(help.substr(0, help.find('\n')),
            std::string("vorrel-cli: runs Vorrel scripts without the program's window (Vorrel ") + VORREL_VERSION + ")");
}

TEST(ReleaseNumber, GuideNamesTheZipsOfThisRelease) {
  for (const char* name : {"guide.md", "guide.en.md"}) {
    SCOPED_TRACE(name);
    std::ifstream file(std::string(VORREL_SOURCE_ROOT) + "/docs/" + name);
    const std::string guide((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(guide.empty());
    for (const char* arch : {"win64", "win32"}) {
      const std::string zip = std::string("vorrel-") + VORREL_VERSION + "-" + arch + ".zip";
      EXPECT_NE(guide.find(zip), std::string::npos) << zip;
    }
    EXPECT_NE(guide.find(std::string("V") + VORREL_VERSION + "版"), std::string::npos);
  }
}

}  // namespace
}  // namespace vorrel

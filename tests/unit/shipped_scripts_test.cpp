// The scripts that ship with the program: the sample scripts of the release
// zips and the example lines of the user's guide. A user copies them as they are,
// so each must be what a run carries out, line for line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check_command.h"
#include "script/parsed_script.h"
#include "script/script_action.h"
#include "script/script_file.h"

namespace vorrel {
namespace {

const std::filesystem::path kRoot = VORREL_SOURCE_ROOT;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ShippedScripts, EverySampleIsASavedScriptThatCheckAccepts) {
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRoot / "samples")) {
    SCOPED_TRACE(entry.path().filename().string());
    ++samples;
    EXPECT_EQ(entry.path().extension(), ".txt") << "the program's open dialog lists .txt files";
    const std::string bytes = FileBytes(entry.path());
    // Stored as the program saves a script: code page 936, CR LF, a line
    // break after the last line.
    DecodedScript script = DecodeScriptFile(bytes);
    EXPECT_EQ(script.encoding, ScriptEncoding::kCp936);
    EXPECT_FALSE(script.lfLineEnds);
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    for (std::string_view line : SplitScriptLines(script.text)) EXPECT_FALSE(line.empty()) << "blank line";

    std::ostringstream report, errors;
    EXPECT_EQ(RunCheckCommand(entry.path().string(), report, errors), 0) << report.str() << errors.str();
  }
  EXPECT_GE(samples, 2);
}

// Each guide, and the heading of its section on every kind of line.
struct GuideSection {
  const char* file;
  const char* heading;
};
constexpr GuideSection kKindSections[] = {{"guide.md", "### 每种动作行"}, {"guide.en.md", "### Every kind of line"}};

// The indented block under that heading.
std::vector<std::string> GuideExampleLines(const GuideSection& section) {
  std::istringstream guide(FileBytes(kRoot / "docs" / section.file));
  std::vector<std::string> lines;
  std::string line;
  bool inSection = false;
  while (std::getline(guide, line)) {
    if (line.starts_with("#")) {
      if (inSection) break;
      inSection = line == section.heading;
    } else if (inSection && line.starts_with("    ")) {
      lines.push_back(line.substr(4));
    } else if (inSection && !lines.empty() && !line.empty()) {
      break;  // the block ended
    }
  }
  return lines;
}

void ExpectEveryKindAsACleanAction(const GuideSection& section) {
  SCOPED_TRACE(section.file);
  const std::vector<std::string> lines = GuideExampleLines(section);
  ASSERT_FALSE(lines.empty()) << "no example block under \"" << section.heading << "\"";
  // The block is one script: its jumps go to its labels.
  std::string script;
  for (const std::string& line : lines) script += line + "\r\n";
  const ParsedScript parsed = ParseScript(script);
  // Its template paths stand for files the reader saved; no other path
  // names a file.
  std::set<std::string> templates;
  for (const ParsedAction& action : parsed.actions) {
    if (action.IsAction() && action.kind == ActionKind::kFindImage)
      templates.insert(action.As<FindImageAction>().paths);
  }
  std::set<ActionKind> kinds;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    ParsedAction action = ParseActionLine(lines[i]);
    EXPECT_TRUE(action.IsAction());
    kinds.insert(action.kind);
    CheckTally tally;
    const std::string report = DescribeScriptLine(
        static_cast<int>(i) + 1, lines[i], tally, [&](const std::string& path) { return templates.count(path) > 0; },
        &parsed);
    EXPECT_TRUE(tally.Clean()) << report;
  }
  EXPECT_EQ(kinds.size(), 23u) << "a line of every kind";
  EXPECT_EQ(kinds.count(ActionKind::kNone), 0u);
}

TEST(ShippedScripts, GuideShowsEveryKindAsACleanAction) {
  for (const GuideSection& section : kKindSections) ExpectEveryKindAsACleanAction(section);
}

}  // namespace
}  // namespace vorrel

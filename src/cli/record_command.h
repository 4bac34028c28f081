// `vorrel-cli record (--hwnd N | --keyword TEXT) [--seconds N] [--out FILE]
// [--no-delays]`: records what the user does in one window as a script.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vorrel {

struct RecordArguments {
  int64_t window = 0;       // --hwnd
  std::string keyword;      // --keyword
  bool byKeyword = false;
  int64_t seconds = 0;      // 0: until Ctrl+C or the window's end
  std::string outPath;      // empty: standard output
  bool delays = true;
};

// false with `error` set on bad usage.
bool ParseRecordArguments(const std::vector<std::string>& args, RecordArguments& options, std::string& error);

// The command (Windows build only): 0 with a script written, 1 when nothing
// was recorded, 2 on bad usage, no such window or a file that cannot be
// written.
int RunRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vorrel

// `vorrel-cli run SCRIPT [--keyword TEXT]... [--hwnd N]... [--loops N | --endless]
// [--no-key-state]`
// and `vorrel-cli find KEYWORD`: a GUI run without the GUI.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/run_log.h"
#include "targets/target_rows.h"
#include "targets/window_tree.h"

namespace vorrel {

struct RunOptions {
  std::string scriptPath;
  std::vector<std::string> keywords;
  std::vector<int64_t> windows;
  std::string loops = "1";
  bool endless = false;
  // --no-key-state: held modifiers go to the targets as messages alone.
  bool shareKeyState = true;
};

// false with `error` set on bad usage.
bool ParseRunArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error);

// The rows a GUI list would hold: each keyword's search in order, then each
// handle, duplicates removed, numbered from 1.
std::vector<TargetRow> CollectTargets(const WindowTree& tree, const RunOptions& options);

// "<date-time text>\t<message>"
std::string RunLogLine(const RunLogRow& row);

// `find`: one "ID\ttitle\thandle" line per row the search would add.
void WriteFoundRows(const std::vector<TargetRow>& rows, std::ostream& out);

// The run itself (Windows build only): exit code 0 when every worker has
// ended, 2 on bad usage, an unreadable or empty script, or no targets.
int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vorrel

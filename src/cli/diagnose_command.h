// `vorrel-cli diagnose (--hwnd N ... | --keyword TEXT ...) [--script FILE]
// [--values FILE]`: says before a run, window by window and line by line,
// what will not work and why (see engine/diagnosis.h).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/diagnosis.h"
#include "targets/target_rows.h"
#include "targets/window_tree.h"

namespace vorrel {

struct DiagnoseOptions {
  std::vector<int64_t> windows;       // --hwnd, in order
  std::vector<std::string> keywords;  // --keyword, in order
  bool allWindows = false;            // lets an empty keyword take every titled window
  std::string scriptPath;             // --script; empty: the windows alone
  std::string valuesPath;             // --values: each window's own {参数N}
};

// false with `error` set, in Chinese, on bad usage.
bool ParseDiagnoseArguments(const std::vector<std::string>& args, DiagnoseOptions& options, std::string& error);

// What the command looks through: the window list and the diagnosis ports.
struct DiagnoseSystem {
  const WindowTree& tree;
  DiagnosisPorts ports;
  int screenWidth = 0;  // the primary screen, searched by find-image lines
  int screenHeight = 0;
};

// Each window's block is DiagnosisBlock's (engine/diagnosis_block.h).
// The command after its arguments are read. The windows are those a run
// with the same --hwnd and --keyword options takes, in its order (the order
// of a values file); a keyword that finds none gets a block of its own.
// Exit code 0 when nothing stands in the way, 1 when something does, 2 when
// it could not look (a script or values file that cannot be read).
int RunDiagnose(const DiagnoseOptions& options, DiagnoseSystem& system, std::ostream& out, std::ostream& err);

// The command on the real system (Windows build only).
int RunDiagnoseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vorrel

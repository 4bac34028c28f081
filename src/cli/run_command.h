// `vorrel-cli run SCRIPT [--keyword TEXT]... [--all-windows] [--hwnd N]...
// [--loops N | --endless] [--no-key-state] [--values FILE] [--strict]` and `vorrel-cli find KEYWORD`: a GUI run without
// the GUI.
#pragma once

#include <cstdint>
#include <functional>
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
  bool allWindows = false;  // lets an empty keyword take every titled window
  std::vector<int64_t> windows;
  std::string loops = "1";
  bool endless = false;
  // --no-key-state: held modifiers go to the targets as messages alone.
  bool shareKeyState = true;
  // --values FILE: each target's own {参数N}, one line per target.
  std::string valuesPath;
  // --strict: what the check before the run finds refuses the run.
  bool strict = false;
};

// false with `error` set on bad usage.
bool ParseRunArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error);

// The rows of a run: each --hwnd in order, then each keyword's search in
// order, duplicates removed, numbered from 1. A values file's lines follow
// this order.
std::vector<TargetRow> CollectTargets(const WindowTree& tree, const RunOptions& options);

// The targets of a run, checked: false with `error` set when a --hwnd is no
// window or nothing is left to run on. `notes` gets a line for each keyword
// that found no window while others did.
bool ResolveTargets(const WindowTree& tree, const RunOptions& options, const std::function<bool(int64_t)>& isWindow,
                    std::vector<TargetRow>& rows, std::string& error, std::vector<std::string>& notes);

// Gives row i the values of line i of a values file. `notes` says when the
// file has lines left over or rows got none; the values never appear in it.
void AssignValues(const std::vector<WindowValues>& lines, std::vector<TargetRow>& rows,
                  std::vector<std::string>& notes);

// The rows beyond the worker table, one line each: handle and title.
std::vector<std::string> NotStartedLines(const std::vector<TargetRow>& rows);

// Why `run --strict` did not start after the check found `findings`.
std::string StrictRefusalText(size_t findings);

// OneLineTitle is in targets/target_rows.h, RunLogLine in engine/run_log.h.

// `find`: one "ID\ttitle\thandle" line per row the search would add.
void WriteFoundRows(const std::vector<TargetRow>& rows, std::ostream& out);

// The commands themselves (Windows build only). `run`: before it starts,
// the check's findings on standard error, one line each; then 0 when every
// worker has ended, 130 when Ctrl+C ended the run, 1 when --strict refused
// the run for those findings, 2 on bad usage, an unreadable or actionless
// script, or no targets. `find`: 0, or 1 when no window matches.
int RunRunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vorrel

#include "cli/run_command.h"

#include <cstdio>

#include "engine/worker_thread.h"
#include "targets/window_utility.h"

namespace vorrel {
namespace {

bool IsDecimal(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool ParseRunArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error) {
  options = {};
  bool loopsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--keyword" || a == "--hwnd" || a == "--loops" || a == "--values";
    if (takesValue && i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    if (a == "--keyword") {
      options.keywords.push_back(args[++i]);
    } else if (a == "--all-windows") {
      options.allWindows = true;
    } else if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!IsDecimal(v) || std::stoll(v) == 0) {
        error = "--hwnd takes a window handle in decimal, not " + Quote(v);
        return false;
      }
      options.windows.push_back(std::stoll(v));
    } else if (a == "--loops") {
      options.loops = args[++i];
      if (!IsDecimal(options.loops)) {
        error = "--loops takes a whole number, not " + Quote(options.loops);
        return false;
      }
      // The program reads a count of 0 as "run no pass": every window would
      // log its start and end and nothing else.
      if (std::stoll(options.loops) == 0) {
        error = "--loops 0 runs no pass: give 1 or more, or --endless";
        return false;
      }
      loopsGiven = true;
    } else if (a == "--values") {
      options.valuesPath = args[++i];
    } else if (a == "--endless") {
      options.endless = true;
    } else if (a == "--no-key-state") {
      options.shareKeyState = false;
    } else if (a == "--strict") {
      options.strict = true;
    } else if (a.starts_with("--")) {
      error = "unknown option " + a;
      return false;
    } else if (options.scriptPath.empty()) {
      options.scriptPath = a;
    } else {
      error = "only one script file, not also " + Quote(a);
      return false;
    }
  }
  if (options.scriptPath.empty()) {
    error = "run needs a script file";
    return false;
  }
  if (loopsGiven && options.endless) {
    error = "--loops and --endless exclude each other";
    return false;
  }
  for (const std::string& keyword : options.keywords) {
    if (keyword.empty() && !options.allWindows) {
      error = "--keyword \"\" takes every window that has a title; add --all-windows if that is meant";
      return false;
    }
  }
  return true;
}

std::vector<TargetRow> CollectTargets(const WindowTree& tree, const RunOptions& options) {
  std::vector<TargetRow> rows;
  for (int64_t window : options.windows) rows.push_back({"", tree.Title(window), std::to_string(window), {}});
  for (const std::string& keyword : options.keywords) {
    std::vector<TargetRow> found = RowsForKeyword(tree, keyword);
    rows.insert(rows.end(), found.begin(), found.end());
  }
  RemoveDuplicateRows(rows, kColumnHandle);
  RenumberRows(rows);
  return rows;
}

bool ResolveTargets(const WindowTree& tree, const RunOptions& options, const std::function<bool(int64_t)>& isWindow,
                    std::vector<TargetRow>& rows, std::string& error, std::vector<std::string>& notes) {
  rows.clear();
  notes.clear();
  if (options.keywords.empty() && options.windows.empty()) {
    error = "no target window: give --keyword or --hwnd";
    return false;
  }
  for (int64_t window : options.windows) {
    if (!isWindow(window)) {
      error = "--hwnd " + std::to_string(window) + " is not a window";
      return false;
    }
  }
  std::vector<std::string> unmatched;
  for (const std::string& keyword : options.keywords) {
    if (RowsForKeyword(tree, keyword).empty()) unmatched.push_back(keyword);
  }
  rows = CollectTargets(tree, options);
  if (rows.empty()) {
    error = "no window title contains " + Quote(unmatched.front());
    for (size_t i = 1; i < unmatched.size(); ++i) error += (i + 1 == unmatched.size() ? " or " : ", ") + Quote(unmatched[i]);
    return false;
  }
  for (const std::string& keyword : unmatched) notes.push_back("no window title contains " + Quote(keyword));
  return true;
}

void AssignValues(const std::vector<WindowValues>& lines, std::vector<TargetRow>& rows,
                  std::vector<std::string>& notes) {
  for (size_t i = 0; i < rows.size() && i < lines.size(); ++i) rows[i].values = lines[i];
  const auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  if (lines.size() > rows.size()) {
    notes.push_back("the values file has " + count(lines.size() - rows.size(), "line", "lines") + " more than the " +
                    count(rows.size(), "target window", "target windows") + "; the rest is ignored");
  } else if (lines.size() < rows.size()) {
    const size_t without = rows.size() - lines.size();
    notes.push_back("the values file has " + count(lines.size(), "line", "lines") + " for " +
                    count(rows.size(), "target window", "target windows") + "; " +
                    (without == 1 ? std::string("the last one gets") : "the last " + std::to_string(without) + " get") +
                    " no values");
  }
}

std::vector<std::string> NotStartedLines(const std::vector<TargetRow>& rows) {
  std::vector<std::string> lines;
  for (size_t i = WorkerThreadTable::kSize; i < rows.size(); ++i) {
    lines.push_back("window " + rows[i].handle + " " + Quote(OneLineTitle(rows[i].title)) +
                    " not started: at most " + std::to_string(WorkerThreadTable::kSize) + " windows are driven");
  }
  return lines;
}

std::string StrictRefusalText(size_t findings) {
  return "没有开始：开始之前检查到" + std::to_string(findings) + "个问题（--strict：有问题就不运行）";
}

void WriteFoundRows(const std::vector<TargetRow>& rows, std::ostream& out) {
  for (const TargetRow& row : rows) out << row.id << '\t' << OneLineTitle(row.title) << '\t' << row.handle << '\n';
}

}  // namespace vorrel

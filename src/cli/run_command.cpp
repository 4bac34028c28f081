#include "cli/run_command.h"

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

}  // namespace

bool ParseRunArguments(const std::vector<std::string>& args, RunOptions& options, std::string& error) {
  options = {};
  bool loopsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--keyword" || a == "--hwnd" || a == "--loops";
    if (takesValue && i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    if (a == "--keyword") {
      options.keywords.push_back(args[++i]);
    } else if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!IsDecimal(v)) {
        error = "--hwnd takes a window handle in decimal, not \"" + v + "\"";
        return false;
      }
      options.windows.push_back(std::stoll(v));
    } else if (a == "--loops") {
      options.loops = args[++i];
      if (!IsDecimal(options.loops)) {
        error = "--loops takes a whole number, not \"" + options.loops + "\"";
        return false;
      }
      loopsGiven = true;
    } else if (a == "--endless") {
      options.endless = true;
    } else if (a == "--no-key-state") {
      options.shareKeyState = false;
    } else if (a.starts_with("--")) {
      error = "unknown option " + a;
      return false;
    } else if (options.scriptPath.empty()) {
      options.scriptPath = a;
    } else {
      error = "only one script file, not also \"" + a + "\"";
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
  return true;
}

std::vector<TargetRow> CollectTargets(const WindowTree& tree, const RunOptions& options) {
  std::vector<TargetRow> rows;
  for (const std::string& keyword : options.keywords) {
    std::vector<TargetRow> found = RowsForKeyword(tree, keyword);
    rows.insert(rows.end(), found.begin(), found.end());
  }
  for (int64_t window : options.windows) rows.push_back({"", tree.Title(window), std::to_string(window)});
  RemoveDuplicateRows(rows, kColumnHandle);
  RenumberRows(rows);
  return rows;
}

std::string RunLogLine(const RunLogRow& row) { return row.timeText + "\t" + row.message; }

void WriteFoundRows(const std::vector<TargetRow>& rows, std::ostream& out) {
  for (const TargetRow& row : rows) out << row.id << '\t' << row.title << '\t' << row.handle << '\n';
}

}  // namespace vorrel

#include "cli/run_command.h"

#include <cstdio>

#include "cli/runner_texts.h"
#include "engine/worker_thread.h"
#include "script/window_values.h"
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
    const bool takesValue = a == "--keyword" || a == "--hwnd" || a == "--loops" || a == "--values";
    if (takesValue && i + 1 >= args.size()) {
      error = NeedsValueText(a);
      return false;
    }
    if (a == "--keyword") {
      options.keywords.push_back(args[++i]);
    } else if (a == "--all-windows") {
      options.allWindows = true;
    } else if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!IsDecimal(v) || std::stoll(v) == 0) {
        error = HandleNotDecimalText(a, v);
        return false;
      }
      options.windows.push_back(std::stoll(v));
    } else if (a == "--loops") {
      options.loops = args[++i];
      if (!IsDecimal(options.loops)) {
        error = "--loops 要写整数，不是" + Quoted(options.loops);
        return false;
      }
      // The program reads a count of 0 as "run no pass": every window would
      // log its start and end and nothing else.
      if (std::stoll(options.loops) == 0) {
        error = "--loops 0 一遍也不会执行：请写1或更大的整数，或者用 --endless";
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
      error = UnknownOptionText(a);
      return false;
    } else if (options.scriptPath.empty()) {
      options.scriptPath = a;
    } else {
      error = "只能给一个脚本文件，多出了" + Quoted(a);
      return false;
    }
  }
  if (options.scriptPath.empty()) {
    error = "run 要给出脚本文件";
    return false;
  }
  if (loopsGiven && options.endless) {
    error = "--loops 和 --endless 只能用一个";
    return false;
  }
  for (const std::string& keyword : options.keywords) {
    if (keyword.empty() && !options.allWindows) {
      error = EmptyKeywordText();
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
    error = "要在哪些窗口上运行？请给出 --keyword 或 --hwnd";
    return false;
  }
  for (int64_t window : options.windows) {
    if (!isWindow(window)) {
      error = NotAWindowText(window);
      return false;
    }
  }
  std::vector<std::string> unmatched;
  for (const std::string& keyword : options.keywords) {
    if (RowsForKeyword(tree, keyword).empty()) unmatched.push_back(keyword);
  }
  rows = CollectTargets(tree, options);
  if (rows.empty()) {
    error = NoTitleContainsText(unmatched);
    return false;
  }
  for (const std::string& keyword : unmatched) notes.push_back(NoTitleContainsText({keyword}));
  return true;
}

void AssignValues(const std::vector<WindowValues>& lines, std::vector<TargetRow>& rows,
                  std::vector<std::string>& notes) {
  for (size_t i = 0; i < rows.size() && i < lines.size(); ++i) rows[i].values = lines[i];
  // What "导入参数" says of the same file and list.
  if (const std::string note = ImportCountMessage(lines.size(), rows.size()); !note.empty()) notes.push_back(note);
}

std::vector<std::string> NotStartedLines(const std::vector<TargetRow>& rows) {
  std::vector<std::string> lines;
  for (size_t i = WorkerThreadTable::kSize; i < rows.size(); ++i) {
    lines.push_back("窗口【" + rows[i].handle + "】" + Quoted(OneLineTitle(rows[i].title)) + "没有启动：最多同时操作" +
                    std::to_string(WorkerThreadTable::kSize) + "个窗口");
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

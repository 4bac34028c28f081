#include "cli/sync_command.h"

#include <algorithm>
#include <limits>

#include "cli/option_values.h"
#include "cli/runner_texts.h"
#include "targets/window_utility.h"

namespace vorrel {
namespace {

bool ReadHandle(const std::string& option, const std::string& text, int64_t& value, std::string& error) {
  long long read = 0;
  if (!ReadWholeOption(text, 1, std::numeric_limits<int64_t>::max(), read)) {
    error = option + " 后面要写窗口句柄（十进制的正整数），而不是“" + text + "”";
    return false;
  }
  value = read;
  return true;
}

}  // namespace

bool ParseSyncArguments(const std::vector<std::string>& args, SyncArguments& options, std::string& error) {
  options = {};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--leader" || a == "--hwnd" || a == "--keyword" || a == "--seconds";
    if (takesValue && i + 1 >= args.size()) {
      error = NeedsValueText(a);
      return false;
    }
    const bool given = a == "--leader"    ? options.leader != 0
                       : a == "--keyword" ? options.byKeyword
                       : a == "--seconds" ? options.seconds != 0
                                          : false;
    if (given) {
      error = a + " 只能写一次";
      return false;
    }
    if (a == "--leader") {
      if (!ReadHandle(a, args[++i], options.leader, error)) return false;
    } else if (a == "--hwnd") {
      int64_t window = 0;
      if (!ReadHandle(a, args[++i], window, error)) return false;
      options.followers.push_back(window);
    } else if (a == "--keyword") {
      options.keyword = args[++i];
      options.byKeyword = true;
      if (options.keyword.empty()) {
        error = "--keyword 后面要写窗口标题里的一段文字";
        return false;
      }
    } else if (a == "--seconds") {
      long long seconds = 0;
      if (!ReadWholeOption(args[++i], 1, 999999999, seconds)) {
        error = "--seconds 后面要写秒数（1 或更大的整数），而不是“" + args[i] + "”";
        return false;
      }
      options.seconds = seconds;
    } else if (a == "--proportional") {
      options.proportional = true;
    } else {
      error = UnknownOptionText(a);
      return false;
    }
  }
  if (options.leader == 0) {
    error = "要用 --leader 句柄 指定主窗口（在它里面操作）";
    return false;
  }
  if (options.followers.empty() == !options.byKeyword) {
    error = "要指定同步到哪些窗口：--hwnd 句柄（可以写多个）或 --keyword 关键字（二者选一）";
    return false;
  }
  return true;
}

bool ResolveFollowers(const WindowTree& tree, const SyncArguments& options,
                      const std::function<int64_t(int64_t)>& topLevelOf, size_t limit, std::vector<int64_t>& followers,
                      std::string& error) {
  followers.clear();
  std::vector<int64_t> listed = options.followers;
  if (options.byKeyword) {
    for (const TargetRow& row : RowsForKeyword(tree, options.keyword)) listed.push_back(std::stoll(row.handle));
  }
  const int64_t leader = topLevelOf(options.leader);
  for (int64_t window : listed) {
    const int64_t top = topLevelOf(window);
    if (top == 0) {
      error = "没有句柄为 " + std::to_string(window) + " 的窗口";
      return false;
    }
    if (top != leader && std::find(followers.begin(), followers.end(), top) == followers.end()) {
      followers.push_back(top);
    }
  }
  if (followers.empty()) {
    error = options.byKeyword ? "除了主窗口，没有标题含有“" + options.keyword + "”的窗口"
                              : "除了主窗口，没有可以同步的窗口";
    return false;
  }
  if (followers.size() > limit) {
    error = "最多同步到 " + std::to_string(limit) + " 个窗口，找到了 " + std::to_string(followers.size()) + " 个";
    return false;
  }
  return true;
}

std::string SyncRunnerStartText(int64_t leader, const std::string& leaderTitle, size_t followers, int64_t seconds) {
  std::string text = "同步操作已开始：在主窗口 " + std::to_string(leader) + "“" + leaderTitle +
                     "”里的点击、拖动、滚轮和按键，同时在后台发给另外 " + std::to_string(followers) +
                     " 个窗口；按 Ctrl+C 停止";
  if (seconds > 0) text += "（或等 " + std::to_string(seconds) + " 秒）";
  return text + "，主窗口关闭时也会停止。输入的内容不会被记录。";
}

}  // namespace vorrel

#include "cli/record_command.h"

#include "cli/runner_texts.h"

namespace vorrel {
namespace {

// A whole number above 0 of at most `digits` digits.
bool ReadPositive(const std::string& text, size_t digits, int64_t& value) {
  if (text.empty() || text.size() > digits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::stoll(text);
  return value > 0;
}

}  // namespace

bool ParseRecordArguments(const std::vector<std::string>& args, RecordArguments& options, std::string& error) {
  options = {};
  bool hwndGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--hwnd" || a == "--keyword" || a == "--seconds" || a == "--out";
    if (takesValue && i + 1 >= args.size()) {
      error = NeedsValueText(a);
      return false;
    }
    if (takesValue && (a == "--hwnd" ? hwndGiven : a == "--keyword" ? options.byKeyword
                                                  : a == "--seconds"   ? options.seconds != 0
                                                                       : !options.outPath.empty())) {
      error = OnlyOnceText(a);
      return false;
    }
    if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!ReadPositive(v, 18, options.window)) {
        error = HandleNotDecimalText(a, v);
        return false;
      }
      hwndGiven = true;
    } else if (a == "--keyword") {
      options.keyword = args[++i];
      options.byKeyword = true;
      if (options.keyword.empty()) {
        error = "--keyword 后面要写窗口标题中的文字";
        return false;
      }
    } else if (a == "--seconds") {
      if (!ReadPositive(args[++i], 9, options.seconds)) {
        error = "--seconds 要写1或更大的整数秒数，不是" + Quoted(args[i]);
        return false;
      }
    } else if (a == "--out") {
      options.outPath = args[++i];
      if (options.outPath.empty()) {
        error = NeedsFileNameText(a);
        return false;
      }
    } else if (a == "--no-delays") {
      options.delays = false;
    } else {
      error = UnknownOptionText(a);
      return false;
    }
  }
  if (hwndGiven == options.byKeyword) {
    error = "要录制哪个窗口？请给出 --hwnd 或 --keyword（只给一个）";
    return false;
  }
  return true;
}

}  // namespace vorrel

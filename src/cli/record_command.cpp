#include "cli/record_command.h"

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
      error = a + " needs a value";
      return false;
    }
    if (takesValue && (a == "--hwnd" ? hwndGiven : a == "--keyword" ? options.byKeyword
                                                  : a == "--seconds"   ? options.seconds != 0
                                                                       : !options.outPath.empty())) {
      error = a + " may be given once";
      return false;
    }
    if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!ReadPositive(v, 18, options.window)) {
        error = "--hwnd takes a window handle in decimal, not \"" + v + "\"";
        return false;
      }
      hwndGiven = true;
    } else if (a == "--keyword") {
      options.keyword = args[++i];
      options.byKeyword = true;
      if (options.keyword.empty()) {
        error = "--keyword needs some text of the window's title";
        return false;
      }
    } else if (a == "--seconds") {
      if (!ReadPositive(args[++i], 9, options.seconds)) {
        error = "--seconds takes a whole number of seconds, 1 or more, not \"" + args[i] + "\"";
        return false;
      }
    } else if (a == "--out") {
      options.outPath = args[++i];
      if (options.outPath.empty()) {
        error = "--out needs a file name";
        return false;
      }
    } else if (a == "--no-delays") {
      options.delays = false;
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  if (hwndGiven == options.byKeyword) {
    error = "give the window to record into: --hwnd N or --keyword TEXT (one of them)";
    return false;
  }
  return true;
}

}  // namespace vorrel

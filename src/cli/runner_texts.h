// The runner's words that several commands say: what is wrong with an
// option, a window or a keyword, one wording for every command. Chinese, in
// the program's words; option names stay as typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorrel {

// “text”, as the program quotes what a user wrote.
std::string Quoted(const std::string& text);

std::string NeedsValueText(const std::string& option);     // "--hwnd 后面缺少值"
std::string NeedsFileNameText(const std::string& option);  // "--out 后面缺少文件名"
std::string OnlyOnceText(const std::string& option);       // "--script 只能给一次"
std::string UnknownOptionText(const std::string& option);  // "未知的选项 --fast"
std::string UnknownCommandText(const std::string& word);   // "没有这个命令“frobnicate”"
// `value` given to --hwnd is not a handle in decimal.
std::string HandleNotDecimalText(const std::string& option, const std::string& value);
// --keyword "" without --all-windows.
std::string EmptyKeywordText();
// A handle that names no window.
std::string NotAWindowText(int64_t window);
// No title contains any of `keywords`: "没有标题含有“a”、“b”或“c”的窗口".
std::string NoTitleContainsText(const std::vector<std::string>& keywords);

}  // namespace vorrel

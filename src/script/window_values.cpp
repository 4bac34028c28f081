#include "script/window_values.h"

#include <algorithm>

namespace vorrel {
namespace {

constexpr std::string_view kFieldWord = "{参数";
constexpr std::string_view kCellSeparator = " | ";

// The field number of a reference at the start of `text` ("{参数}" is 1),
// with the reference's length; 0 when `text` does not start with one.
int ReferenceAt(std::string_view text, size_t& length) {
  if (text.substr(0, kFieldWord.size()) != kFieldWord) return 0;
  const std::string_view rest = text.substr(kFieldWord.size());
  if (!rest.empty() && rest[0] == '}') {
    length = kFieldWord.size() + 1;
    return 1;
  }
  if (rest.size() >= 2 && rest[0] >= '1' && rest[0] <= '9' && rest[1] == '}') {
    length = kFieldWord.size() + 2;
    return rest[0] - '0';
  }
  return 0;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

std::string Join(const WindowValues& values, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += separator;
    out += values[i];
  }
  return out;
}

}  // namespace

std::string FillValues(std::string_view text, const WindowValues& values, std::vector<int>* missing) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t brace = text.find('{', pos);
    if (brace == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, brace - pos));
    const std::string_view rest = text.substr(brace);
    size_t length = 0;
    if (rest.size() >= 2 && rest[1] == '{') {
      out += '{';
      pos = brace + 2;
    } else if (const int field = ReferenceAt(rest, length); field > 0) {
      if (static_cast<size_t>(field) <= values.size()) {
        out += values[field - 1];
      } else if (missing && std::find(missing->begin(), missing->end(), field) == missing->end()) {
        missing->push_back(field);
      }
      pos = brace + length;
    } else {
      out += '{';
      pos = brace + 1;
    }
  }
  return out;
}

std::vector<int> ValueFieldsUsed(std::string_view text) {
  std::vector<int> used;
  FillValues(text, {}, &used);
  std::sort(used.begin(), used.end());
  return used;
}

std::vector<WindowValues> ParseValuesText(std::string_view text) {
  std::vector<WindowValues> rows;
  for (std::string_view line : SplitLines(text)) rows.push_back(ValuesFromEditText(line));
  return rows;
}

std::string FormatValuesText(const std::vector<WindowValues>& rows) {
  std::string out;
  for (const WindowValues& row : rows) {
    out += ValuesEditText(row);
    out += "\r\n";
  }
  return out;
}

WindowValues ValuesFromEditText(std::string_view text) {
  WindowValues values;
  if (text.empty()) return values;
  size_t start = 0;
  while (values.size() < static_cast<size_t>(kValueFieldCount)) {
    const size_t tab = text.find('\t', start);
    values.emplace_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return values;
}

std::string ValuesEditText(const WindowValues& values) { return Join(values, "\t"); }

std::string ValuesCellText(const WindowValues& values) { return Join(values, kCellSeparator); }

std::string MissingValueLogText(long long window, int field) {
  return "窗口【" + std::to_string(window) + "】没有参数" + std::to_string(field) + "，按空文本处理";
}

std::string ImportCountMessage(size_t fileRows, size_t listRows) {
  if (fileRows > listRows) {
    return "参数文件比窗口列表多 " + std::to_string(fileRows - listRows) + " 行，多出的行没有导入。";
  }
  if (fileRows < listRows) {
    return "参数文件比窗口列表少 " + std::to_string(listRows - fileRows) + " 行，最后 " +
           std::to_string(listRows - fileRows) + " 个窗口没有参数。";
  }
  return "";
}

}  // namespace vorrel

#include "script/key_names.h"

#include <string>
#include <vector>

namespace vorrel {

namespace {

enum class Case { kExact, kAny };

struct KeyRow {
  int code;
  std::string display;
  std::string reading;
  Case match;
};

std::vector<KeyRow> BuildTable() {
  std::vector<KeyRow> rows = {
      {0x03, "Break", "break键", Case::kExact},
      {0x08, "退格键", "退格键", Case::kExact},
      {0x09, "Tab键", "Tab键", Case::kExact},
      {0x0D, "回车键", "回车键", Case::kExact},
      {0x10, "Shift键", "shift键", Case::kAny},
      {0x11, "Ctrl键", "ctrl键", Case::kAny},
      {0x12, "Alt键", "alt键", Case::kAny},
      {0x13, "Pause键", "pause键", Case::kAny},
      {0x14, "Caps Lock键", "capsLock键", Case::kAny},
      {0x1B, "Esc键", "esc键", Case::kAny},
      {0x20, "空格键", "空格键", Case::kExact},
      {0x21, "PageUp键", "pageup键", Case::kAny},
      {0x22, "PageDown键", "pagedown键", Case::kAny},
      {0x23, "End键", "end键", Case::kAny},
      {0x24, "Home键", "home键", Case::kAny},
      {0x25, "左光标键", "左光标键", Case::kExact},
      {0x26, "上光标键", "上光标键", Case::kExact},
      {0x27, "右光标键", "右光标键", Case::kExact},
      {0x28, "下光标键", "下光标键", Case::kExact},
      {0x2D, "Ins键", "ins键", Case::kAny},
      {0x2E, "Del键", "del键", Case::kAny},
  };
  for (int d = 0; d <= 9; ++d) {
    const std::string name = std::to_string(d) + "键";
    rows.push_back({0x30 + d, name, name, Case::kExact});
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    const std::string name = std::string(1, c) + "键";
    rows.push_back({c, name, name, Case::kAny});
  }
  rows.push_back({0x5B, "Win键", "win键", Case::kAny});
  rows.push_back({0x6A, "乘号键", "乘号键", Case::kExact});
  rows.push_back({0x6B, "加号键", "加号键", Case::kExact});
  for (int f = 1; f <= 16; ++f) {
    const std::string name = "F" + std::to_string(f) + "键";
    rows.push_back({0x6F + f, name, name, Case::kAny});
  }
  const std::vector<KeyRow> rest = {
      {0x90, "NumLock键", "numLock键", Case::kAny},
      {0x91, "ScrollLock键", "scrollLock键", Case::kAny},
      {0xA0, "左shift键", "左shift键", Case::kAny},
      {0xA1, "右shift键", "右shift键", Case::kAny},
      {0xA2, "左CTRL键", "左CTRL键", Case::kAny},
      {0xA3, "右CTRL键", "右CTRL键", Case::kAny},
      {0xBA, "分号键", "分号键", Case::kExact},
      {0xBB, "等号键", "等号键", Case::kExact},
      {0xBC, "逗号键", "逗号键", Case::kExact},
      {0xBD, "减号键", "减号键", Case::kExact},
      {0xBE, "圆点键", "圆点键", Case::kExact},
      {0xBF, "除号键", "除号键", Case::kExact},
      {0xC0, "反撇号键", "反撇号键", Case::kExact},
      {0xC0, "反撇号键", "~", Case::kExact},
      {0xDB, "左中括号键", "左中括号键", Case::kExact},
      {0xDC, "斜杠键", "斜杠键", Case::kExact},
      {0xDD, "右中括号键", "右中括号键", Case::kExact},
      {0xDE, "单引号键", "单引号键", Case::kExact},
      // Display names the keyboard editor writes whose reading form differs.
      {0x14, "Caps Lock键", "Caps Lock键", Case::kAny},
      {0x03, "Break", "Break", Case::kExact},
  };
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

const std::vector<KeyRow>& Table() {
  static const std::vector<KeyRow> table = BuildTable();
  return table;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(const KeyRow& row, std::string_view name) {
  if (row.reading.size() != name.size()) return false;
  if (row.match == Case::kExact) return row.reading == name;
  for (size_t i = 0; i < name.size(); ++i) {
    if (FoldAscii(row.reading[i]) != FoldAscii(name[i])) return false;
  }
  return true;
}

}  // namespace

std::string KeyNameFromCode(int code) {
  for (const KeyRow& row : Table()) {
    if (row.code == code) return row.display;
  }
  return {};
}

std::vector<std::string> KeyNames() {
  std::vector<std::string> names;
  for (const KeyRow& row : Table()) {
    bool seen = false;
    for (const std::string& name : names) seen = seen || name == row.display;
    if (!seen) names.push_back(row.display);
  }
  return names;
}

int KeyCodeFromName(std::string_view name) {
  for (const KeyRow& row : Table()) {
    if (Matches(row, name)) return row.code;
  }
  return 0;
}

}  // namespace vorrel

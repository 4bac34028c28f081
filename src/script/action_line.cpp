#include "script/action_line.h"

#include <array>

#include "script/key_names.h"

namespace vorrel {

namespace {

struct KindInfo {
  ActionKind kind;
  std::string_view word;
  int fieldsRead;
};

constexpr std::array<KindInfo, 23> kKinds = {{
    {ActionKind::kLeftClick, "鼠标左键单击", 3},
    {ActionKind::kLeftDoubleClick, "鼠标左键双击", 3},
    {ActionKind::kRightClick, "鼠标右键单击", 3},
    {ActionKind::kRightDoubleClick, "鼠标右键双击", 3},
    {ActionKind::kWheelDown, "鼠标中键下滚", 1},
    {ActionKind::kWheelUp, "鼠标中键上滚", 1},
    {ActionKind::kLeftDown, "鼠标左键按住", 1},
    {ActionKind::kLeftUp, "鼠标左键松开", 1},
    {ActionKind::kRightDown, "鼠标右键按住", 1},
    {ActionKind::kRightUp, "鼠标右键松开", 1},
    {ActionKind::kMove, "鼠标指针移动", 3},
    {ActionKind::kMiddleClick, "鼠标中键单击", 3},
    {ActionKind::kKeyPress, "键盘单个按键", 3},
    {ActionKind::kTypeCharacters, "键盘输入字符", 2},
    {ActionKind::kKeyDown, "键盘按键按住", 2},
    {ActionKind::kKeyUp, "键盘按键松开", 2},
    {ActionKind::kSendText, "键盘输入文本", 2},
    {ActionKind::kKeyCombination, "键盘组合按键", 2},
    {ActionKind::kDelay, "延时", 3},
    {ActionKind::kFindImage, "找图", 7},
    {ActionKind::kFindColour, "找色", 10},
    {ActionKind::kLabel, "标签", 2},
    {ActionKind::kJump, "跳转", 3},
}};

constexpr std::string_view kKeySuffix = "键";

}  // namespace

std::vector<std::string_view> SplitSegments(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start < text.size()) {
    // A comma, the most common separator, is looked for as one character.
    const size_t at = separator.size() == 1 ? text.find(separator[0], start) : text.find(separator, start);
    if (at == std::string_view::npos) {
      segments.push_back(text.substr(start));
      break;
    }
    segments.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return segments;
}

ActionKind KindFromWord(std::string_view word) {
  for (const KindInfo& k : kKinds) {
    if (k.word == word) return k.kind;
  }
  return ActionKind::kNone;
}

std::string_view KindWord(ActionKind kind) {
  for (const KindInfo& k : kKinds) {
    if (k.kind == kind) return k.word;
  }
  return {};
}

int FieldsRead(ActionKind kind) {
  for (const KindInfo& k : kKinds) {
    if (k.kind == kind) return k.fieldsRead;
  }
  return 0;
}

int FieldsRequired(ActionKind kind) {
  // The keyboard editor writes "键盘单个按键,A键," when its count box is
  // empty, and the trailing comma adds no field: the count then reads as an
  // empty field does, 0, which presses once.
  switch (kind) {
    case ActionKind::kKeyPress: return 2;
    case ActionKind::kFindImage: return 4;   // without a wait: one look, as before waits existed
    case ActionKind::kFindColour: return 7;  // through the click
    case ActionKind::kJump: return 2;        // without a count: every time
    default: return FieldsRead(kind);
  }
}

bool ReadsPoint(ActionKind kind) {
  switch (kind) {
    case ActionKind::kLeftClick:
    case ActionKind::kLeftDoubleClick:
    case ActionKind::kRightClick:
    case ActionKind::kRightDoubleClick:
    case ActionKind::kMove:
    case ActionKind::kMiddleClick:
      return true;
    default:
      return false;
  }
}

bool ReadCombination(std::string_view field, KeyCombination& out) {
  const std::vector<std::string_view> parts = SplitSegments(field, kKeySuffix);
  if (parts.empty() || parts.size() > 3) return false;
  out = {};
  for (size_t i = 0; i + 1 < parts.size(); ++i) out.modifiers |= ModifierOfPart(parts[i]);
  out.keyName = std::string(parts.back()) + std::string(kKeySuffix);
  out.keyCode = KeyCodeFromName(out.keyName);
  out.alone = parts.size() == 1;
  return true;
}

std::vector<std::string_view> PartsThatAreNoModifier(std::string_view field) {
  std::vector<std::string_view> parts = SplitSegments(field, kKeySuffix);
  if (!parts.empty()) parts.pop_back();
  std::erase_if(parts, [](std::string_view part) { return ModifierOfPart(part) != 0; });
  return parts;
}

int ModifierOfPart(std::string_view part) {
  if (part == "Alt") return kModAlt;
  if (part == "Ctrl") return kModCtrl;
  if (part == "Shift") return kModShift;
  return 0;
}

int64_t MillisecondsPerUnit(std::string_view unitWord) {
  // The short forms are the delay editor's own captions ("秒：", "分：",
  // "时："), which a hand-written line takes for the unit's name.
  if (unitWord == "毫秒") return 1;
  if (unitWord == "秒钟" || unitWord == "秒") return 1000;
  if (unitWord == "分钟" || unitWord == "分") return 60'000;
  if (unitWord == "小时" || unitWord == "时") return 3'600'000;
  return 0;
}

std::string TypedTextOfField(std::string_view field) {
  std::string text;
  text.reserve(field.size());
  for (size_t pos = 0; pos < field.size();) {
    if (field.substr(pos, 2) == "{{") {
      text += "{{";
      pos += 2;
    } else if (field.substr(pos, kCommaWord.size()) == kCommaWord) {
      text += ',';
      pos += kCommaWord.size();
    } else {
      text += field[pos++];
    }
  }
  return text;
}

std::string FieldOfTypedText(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (char c : text) {
    if (c == ',') {
      field += kCommaWord;
    } else {
      field += c;
    }
  }
  return field;
}

std::vector<std::string_view> KindWords() {
  std::vector<std::string_view> words;
  for (const KindInfo& k : kKinds) words.push_back(k.word);
  return words;
}

FoundClick FoundClickFromWord(std::string_view word) {
  if (word == kFoundClickWords[0]) return FoundClick::kLeft;
  if (word == kFoundClickWords[1]) return FoundClick::kLeftDouble;
  if (word == kFoundClickWords[2]) return FoundClick::kRight;
  return FoundClick::kNone;
}

bool IsFoundClickWord(std::string_view word) {
  for (std::string_view w : kFoundClickWords) {
    if (w == word) return true;
  }
  return word == "暂停任务";
}

bool SplitDelayRange(std::string_view field, std::string_view& low, std::string_view& high) {
  constexpr std::string_view kTildes[] = {"~", "～"};
  size_t at = std::string_view::npos, length = 0;
  for (std::string_view tilde : kTildes) {
    const size_t found = field.find(tilde);
    if (found < at) {
      at = found;
      length = tilde.size();
    }
  }
  if (at == std::string_view::npos) return false;
  low = field.substr(0, at);
  high = field.substr(at + length);
  return true;
}

}  // namespace vorrel

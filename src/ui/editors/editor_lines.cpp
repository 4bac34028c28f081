#include "ui/editors/editor_lines.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <limits>

#include "script/action_line.h"
#include "script/key_names.h"
#include "script/line_format.h"

namespace vorrel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr MouseAction kMouseActions[] = {
    {"左键单击", "鼠标左键单击", ""},       {"左键双击", "鼠标左键双击", ""},
    {"右键单击", "鼠标右键单击", ""},       {"右键双击", "鼠标右键双击", ""},
    {"中键下滚", "鼠标中键下滚", "一次"},   {"中键上滚", "鼠标中键上滚", "一次"},
    {"左键按住", "鼠标左键按住", "不松开"}, {"左键松开", "鼠标左键松开", "已松开"},
    {"右键按住", "鼠标右键按住", "不松开"}, {"右键松开", "鼠标右键松开", "已松开"},
    {"鼠标移动", "鼠标指针移动", ""},       {"中键单击", "鼠标中键单击", ""},
};

std::string Line(std::string_view kindWord, std::initializer_list<std::string_view> fields) {
  std::string line(kindWord);
  for (std::string_view field : fields) {
    line += ',';
    line += field;
  }
  line += kLineEnd;
  return line;
}

EditorOutcome Refuse(std::string_view message) { return {"", std::string(message)}; }
EditorOutcome Note(EditorBox box, std::string note) { return {"", "", std::move(note), box}; }
EditorOutcome Accept(std::string line) { return {std::move(line), ""}; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole number written plainly: an optional sign (when `signedAllowed`),
// then digits only, within [low, high].
bool ReadWholeNumber(std::string_view text, bool signedAllowed, int64_t low, int64_t high, int64_t& value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (signedAllowed && !text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 18) return false;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
  }
  value = negative ? -magnitude : magnitude;
  return value >= low && value <= high;
}

// A mouse message carries each coordinate in 16 signed bits.
constexpr int64_t kCoordinateLow = -32768, kCoordinateHigh = 32767;
constexpr std::string_view kPointFormNote = "坐标要写成两个整数，中间用英文逗号隔开，例如 120,45";
constexpr std::string_view kPointRangeNote = "坐标超出范围：每个数要在 -32768 到 32767 之间";

EditorOutcome CheckPoint(std::string_view point, std::string& normalised) {
  const size_t comma = point.find(',');
  if (comma == std::string_view::npos || point.find(',', comma + 1) != std::string_view::npos) {
    return Note(EditorBox::kPoint, std::string(kPointFormNote));
  }
  int64_t x = 0, y = 0;
  const auto wide = std::numeric_limits<int32_t>::max();
  if (!ReadWholeNumber(point.substr(0, comma), true, -wide, wide, x) ||
      !ReadWholeNumber(point.substr(comma + 1), true, -wide, wide, y)) {
    return Note(EditorBox::kPoint, std::string(kPointFormNote));
  }
  if (x < kCoordinateLow || x > kCoordinateHigh || y < kCoordinateLow || y > kCoordinateHigh) {
    return Note(EditorBox::kPoint, std::string(kPointRangeNote));
  }
  normalised = std::to_string(x) + "," + std::to_string(y);
  return {};
}

constexpr EditorBox kKeyBoxes[] = {EditorBox::kKey1, EditorBox::kKey2, EditorBox::kKey3,
                                   EditorBox::kKey4, EditorBox::kKey5, EditorBox::kKey6};

std::string UnknownKeyNote(std::string_view name) {
  return "“" + std::string(name) + "”不是可用的按键：点一下这个框，再按要用的键";
}

// `index` is the key box's index (0 for "编辑框_键1").
bool KnownKey(const KeyboardFields& f, int index, EditorOutcome& refusal) {
  if (KeyCodeFromName(f.keys[index]) != 0) return true;
  refusal = Note(kKeyBoxes[index], UnknownKeyNote(f.keys[index]));
  return false;
}

// The reader takes the parts before the last key as modifiers only when they
// are exactly "Alt", "Ctrl" or "Shift": anything else would be dropped.
bool CheckCombination(const KeyboardFields& f, EditorOutcome& refusal) {
  const int last = f.keys[2].empty() ? 1 : 2;
  for (int i = 0; i <= last; ++i) {
    if (!KnownKey(f, i, refusal)) return false;
  }
  for (int i = 0; i < last; ++i) {
    const std::string& key = f.keys[i];
    if (key != "Ctrl键" && key != "Shift键" && key != "Alt键") {
      refusal = Note(kKeyBoxes[i], "组合按键中，最后一个键之前只能是 Ctrl键、Shift键 或 Alt键");
      return false;
    }
    for (int j = 0; j < i; ++j) {
      if (f.keys[j] == key) {
        refusal = Note(kKeyBoxes[i], "“" + key + "”设置了两次");
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int FirstChecked(std::span<const bool> checked) {
  for (size_t i = 0; i < checked.size(); ++i) {
    if (checked[i]) return static_cast<int>(i);
  }
  return -1;
}

std::span<const MouseAction> MouseActions() { return kMouseActions; }

EditorOutcome BuildMouseLine(int action, std::string_view point) {
  if (action < 0 || action >= static_cast<int>(std::size(kMouseActions))) return {};
  const MouseAction& chosen = kMouseActions[action];
  // Wheel, press and release lines carry no point, so they need none.
  if (!chosen.fixedField.empty()) return Accept(Line(chosen.kindWord, {chosen.fixedField}));
  if (point.empty()) return Refuse(kEmptyPointMessage);
  std::string normalised;
  if (EditorOutcome refusal = CheckPoint(point, normalised); !refusal.note.empty()) return refusal;
  return Accept(Line(chosen.kindWord, {normalised}));
}

EditorOutcome BuildKeyboardLine(KeyboardKind kind, const KeyboardFields& f) {
  constexpr std::string_view kSetKey = "请先设置对应的按键";
  EditorOutcome refusal;
  switch (kind) {
    case KeyboardKind::kSingleKey: {
      if (f.keys[5].empty()) return Note(EditorBox::kKey6, std::string(kSetKey));
      if (!KnownKey(f, 5, refusal)) return refusal;
      int64_t count = 0;
      if (!ReadWholeNumber(f.count, false, 1, std::numeric_limits<int32_t>::max(), count)) {
        return Note(EditorBox::kCount, "按键次数要写成 1 到 2147483647 之间的整数");
      }
      return Accept(Line("键盘单个按键", {f.keys[5], std::to_string(count)}));
    }
    case KeyboardKind::kCombination:
      if (f.keys[0].empty() || f.keys[1].empty()) {
        return Note(f.keys[0].empty() ? EditorBox::kKey1 : EditorBox::kKey2, "请先设置对应的组合按键，至少两个编辑框键值");
      }
      if (!CheckCombination(f, refusal)) return refusal;
      return Accept(Line("键盘组合按键", {f.keys[0] + f.keys[1] + f.keys[2]}));
    case KeyboardKind::kCharacters:
      if (f.characters.empty()) return Note(EditorBox::kCharacters, "当前选择的是模拟输入字符，请先设置要输入的字符");
      return Accept(Line("键盘输入字符", {FieldOfTypedText(f.characters)}));
    case KeyboardKind::kText:
      if (f.text.empty()) return Note(EditorBox::kText, "当前选择的是模拟输入文本，请先设置要输入的内容");
      return Accept(Line("键盘输入文本", {FieldOfTypedText(f.text)}));
    case KeyboardKind::kKeyDown:
      if (f.keys[3].empty()) return Note(EditorBox::kKey4, std::string(kSetKey));
      if (!KnownKey(f, 3, refusal)) return refusal;
      return Accept(Line("键盘按键按住", {f.keys[3]}));
    case KeyboardKind::kKeyUp:
      if (f.keys[4].empty()) return Note(EditorBox::kKey5, std::string(kSetKey));
      if (!KnownKey(f, 4, refusal)) return refusal;
      return Accept(Line("键盘按键松开", {f.keys[4]}));
  }
  return {};
}

std::string_view DelayUnitWord(DelayUnit unit) {
  switch (unit) {
    case DelayUnit::kMilliseconds: return "毫秒";
    case DelayUnit::kSeconds: return "秒钟";
    case DelayUnit::kMinutes: return "分钟";
    case DelayUnit::kHours: return "小时";
  }
  return "";
}

EditorOutcome BuildDelayLine(DelayUnit unit, std::string_view amount) {
  // Every unit ends at the same longest wait, 2^31 - 1 milliseconds.
  constexpr int64_t kLongestMs = std::numeric_limits<int32_t>::max();
  const int64_t perUnit = MillisecondsPerUnit(DelayUnitWord(unit));
  const int64_t most = perUnit > 0 ? kLongestMs / perUnit : 0;
  std::string_view lowText = amount, highText = amount;
  const bool range = SplitDelayRange(amount, lowText, highText);
  int64_t low = 0, high = 0;
  if (!ReadWholeNumber(lowText, false, 0, most, low) || !ReadWholeNumber(highText, false, 0, most, high)) {
    const std::string bounds = "0 到 " + std::to_string(most);
    return Note(EditorBox::kAmount, range ? "随机延时的两个数都要是 " + bounds + " 之间的整数，例如 300~800"
                                          : "延时要写成 " + bounds + " 之间的整数");
  }
  if (low > high) std::swap(low, high);
  return Accept(DelayLine(low, high, DelayUnitWord(unit)) + std::string(kLineEnd));
}

std::string TemplateWriteFailedMessage(std::string_view path, std::string_view reason) {
  std::string text = "图片没有保存成功，脚本中没有加入找图动作：\r\n";
  text += path;
  if (!reason.empty()) {
    text += "\r\n";
    text += reason;
  }
  return text;
}

std::string WithBitmapExtension(std::string_view path) {
  const size_t nameStart = path.find_last_of("\\/") + 1;  // 0 without a folder
  std::string out(path);
  // A trailing dot names no extension (the system drops it).
  while (out.size() > nameStart && out.back() == '.') out.pop_back();
  if (out.find('.', nameStart) == std::string::npos && out.size() > nameStart) out += ".bmp";
  return out;
}

EditorOutcome FindThenProblem(const FindThenFields& then) {
  int64_t wait = 0;
  if (!TrimBlanks(then.wait).empty() &&
      !ReadWholeNumber(then.wait, false, 0, std::numeric_limits<int32_t>::max(), wait)) {
    return Note(EditorBox::kWait, "等待要写成 0 到 2147483647 之间的整数（毫秒），空着就只找一次");
  }
  const std::pair<EditorBox, const std::string*> labels[] = {{EditorBox::kFoundLabel, &then.found},
                                                             {EditorBox::kNotFoundLabel, &then.notFound}};
  for (const auto& [box, label] : labels) {
    if (label->empty()) continue;
    if (std::string problem = LabelNameProblem(*label); !problem.empty()) return Note(box, std::move(problem));
  }
  return {};
}

FindThen FindThenOf(const FindThenFields& fields) {
  FindThen then;
  int64_t wait = 0;
  if (ReadWholeNumber(fields.wait, false, 0, std::numeric_limits<int32_t>::max(), wait)) then.waitMs = wait;
  then.found.label = fields.found;
  then.notFound.label = fields.notFound;
  return then;
}

EditorOutcome BuildFindImageLine(std::string_view path, int click, int direction, const FindThenFields& then) {
  if (path.find(',') != std::string_view::npos) return Refuse(kCommaInPathMessage);
  if (click < 0 || click >= static_cast<int>(kClickWords.size()) || direction < 0 ||
      direction >= static_cast<int>(kDirectionCaptions.size())) {
    return {};
  }
  if (EditorOutcome refusal = FindThenProblem(then); !refusal.note.empty()) return refusal;
  return Accept(FindImageLine(path, FoundClickFromWord(kClickWords[click]), direction, FindThenOf(then)) +
                std::string(kLineEnd));
}

ColourPattern PatternOfPoints(std::span<const PickedPoint> points) {
  ColourPattern pattern;
  for (const PickedPoint& p : points) {
    pattern.points.push_back({p.screen.x - points[0].screen.x, p.screen.y - points[0].screen.y, p.colour, p.tolerance});
  }
  return pattern;
}

namespace {

std::string HexOf(const Rgb& c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t channel : {c.red, c.green, c.blue}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 15];
  }
  return text;
}

}  // namespace

std::string ToleranceText(const Rgb& tolerance) { return tolerance == Rgb{} ? "" : HexOf(tolerance); }

std::array<std::string, 3> PointRowTexts(std::span<const PickedPoint> points, size_t index) {
  const PickedPoint& p = points[index];
  const std::string tolerance = ToleranceText(p.tolerance);
  return {std::to_string(p.screen.x - points[0].screen.x) + "," + std::to_string(p.screen.y - points[0].screen.y),
          HexOf(p.colour), tolerance.empty() ? "精确" : tolerance};
}

bool ReadTolerance(std::string_view text, Rgb& tolerance) {
  text = TrimBlanks(text);
  if (text.empty()) {
    tolerance = {};
    return true;
  }
  // The pattern's own reader: a tolerance after a colour.
  std::string error;
  const std::optional<ColourPattern> read = ParseColourPattern("000000-" + std::string(text), error);
  if (!read) return false;
  tolerance = read->points[0].tolerance;
  return true;
}

std::string AreaTextOf(const Rect& screen, Point clientOrigin) {
  const int left = std::max(0, screen.left - clientOrigin.x), top = std::max(0, screen.top - clientOrigin.y);
  const int right = std::max(left, screen.right - 1 - clientOrigin.x);
  const int bottom = std::max(top, screen.bottom - 1 - clientOrigin.y);
  return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," + std::to_string(bottom);
}

EditorOutcome BuildFindColourLine(const FindColourFields& f) {
  constexpr std::string_view kAreaNote =
      "找色范围要写成四个 0 到 99999 之间的整数：左,上,右,下（右不小于左，下不小于上），例如 0,0,9999,9999";
  int64_t sides[4] = {};
  std::string_view rest = f.area;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? rest.find(',') : rest.size();
    if (comma == std::string_view::npos || !ReadWholeNumber(rest.substr(0, comma), false, 0, 99999, sides[i])) {
      return Note(EditorBox::kArea, std::string(kAreaNote));
    }
    rest = i < 3 ? rest.substr(comma + 1) : std::string_view();
  }
  if (sides[0] > sides[2] || sides[1] > sides[3]) return Note(EditorBox::kArea, std::string(kAreaNote));
  if (f.points.empty()) return Refuse(kNoPointsMessage);
  if (f.points.size() > static_cast<size_t>(kMaxColourPoints)) {
    return Note(EditorBox::kPoints, "最多 " + std::to_string(kMaxColourPoints) + " 个点：请删去一些");
  }
  if (f.click < 0 || f.click >= static_cast<int>(kClickWords.size())) return {};
  if (EditorOutcome refusal = FindThenProblem(f.then); !refusal.note.empty()) return refusal;
  const ColourPattern pattern = PatternOfPoints(f.points);
  std::string error;
  // What the run reads back: the pattern's own checks (distinct offsets).
  if (!ParseColourPattern(FormatColourPattern(pattern), error)) return Note(EditorBox::kPoints, error);
  const Rect area{static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
                  static_cast<int>(sides[3])};
  return Accept(
      FindColourLine(area, FormatColourPattern(pattern), FoundClickFromWord(kClickWords[f.click]), FindThenOf(f.then)) +
      std::string(kLineEnd));
}

EditorOutcome BuildLabelLine(std::string_view name, std::span<const std::string> existing) {
  if (std::string problem = LabelNameProblem(name); !problem.empty()) return Note(EditorBox::kLabelName, problem);
  for (const std::string& label : existing) {
    if (label == name) return Note(EditorBox::kLabelName, "脚本中已经有标签“" + label + "”：同名的标签只能有一个");
  }
  return Accept(LabelLine(name) + std::string(kLineEnd));
}

EditorOutcome BuildJumpLine(std::string_view label, std::string_view times) {
  if (std::string problem = LabelNameProblem(label); !problem.empty()) return Note(EditorBox::kJumpLabel, problem);
  if (TrimBlanks(times).empty()) return Accept(JumpLine(label) + std::string(kLineEnd));
  int64_t count = 0;
  if (!ReadWholeNumber(times, false, 0, std::numeric_limits<int32_t>::max(), count)) {
    return Note(EditorBox::kJumpTimes, "次数要写成 0 到 2147483647 之间的整数，空着就每次都跳");
  }
  return Accept(JumpLine(label, static_cast<int32_t>(count)) + std::string(kLineEnd));
}

}  // namespace vorrel

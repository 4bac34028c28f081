#include "engine/line_warnings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "automation/image/find_image.h"
#include "automation/image/colour_pattern.h"
#include "base/integer_text.h"
#include "script/nearest_word.h"
#include "script/window_values.h"

namespace vorrel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether a field reads as the number it shows: white space, an optional
// sign and digits, nothing after them.
bool IsWholeNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const size_t digits = i;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
  return i > digits && i == field.size();
}

LineFinding Finding(LineFinding::Kind kind, std::string text = {}, int64_t number = 0) {
  LineFinding f;
  f.kind = kind;
  f.text = std::move(text);
  f.number = number;
  return f;
}

using Fields = std::vector<std::string_view>;

void CheckNumber(const Fields& fields, size_t index, LineFinding::Field field, int64_t reads,
                 std::vector<LineFinding>& out) {
  if (index >= fields.size() || IsWholeNumber(fields[index])) return;
  LineFinding f = Finding(LineFinding::Kind::kNotANumber, std::string(fields[index]), reads);
  f.field = field;
  out.push_back(std::move(f));
}

// How many fields a line of the kind carries as the editors write it: the
// fields a run reads, and the fixed second field ("一次", "不松开",
// "已松开") of the wheel, press and release lines.
size_t FieldsCarried(ActionKind kind) {
  return static_cast<size_t>(std::max(FieldsRead(kind), ReadsPoint(kind) || FieldsRead(kind) > 1 ? 0 : 2));
}

// Fields past those a line carries are never read: most often another line
// that was glued onto this one when it lacked its line break.
void CheckExtraFields(const LineReading& line, std::vector<LineFinding>& out) {
  const ActionKind kind = line.action.kind;
  const Fields& fields = line.fields;
  const size_t carried = FieldsCarried(kind);
  if (fields.size() <= carried) return;
  std::string rest;
  for (size_t i = carried; i < fields.size(); ++i) {
    if (i > carried) rest += ',';
    rest += fields[i];
  }
  if (kind == ActionKind::kTypeCharacters || kind == ActionKind::kSendText) {
    out.push_back(Finding(LineFinding::Kind::kTextEndsAtComma, rest));
  } else {
    out.push_back(Finding(LineFinding::Kind::kExtraFields, rest, static_cast<int64_t>(carried)));
  }
}

// The click field, then the wait of a find line whose wait field is
// `waitField` (the labels are the script's to check: ParseScript).
void CheckFind(const Fields& f, size_t clickField, size_t waitField, std::vector<LineFinding>& out) {
  if (!IsFoundClickWord(f[clickField])) {
    LineFinding finding = Finding(LineFinding::Kind::kUnknownClick, std::string(f[clickField]));
    finding.suggestion = NearestWord(f[clickField], {std::begin(kFoundClickWords), std::end(kFoundClickWords)});
    out.push_back(std::move(finding));
  }
  // An empty or missing wait is one look.
  if (waitField >= f.size() || f[waitField].empty()) return;
  const int64_t wait = ReadInteger(f[waitField]);
  CheckNumber(f, waitField, LineFinding::Field::kWait, wait > 0 ? wait : 0, out);
  if (IsWholeNumber(f[waitField]) && wait < 0) out.push_back(Finding(LineFinding::Kind::kWaitBelowZero, {}, wait));
}

void CheckKey(const std::string& name, int code, std::vector<LineFinding>& out) {
  if (code != 0) return;
  LineFinding f = Finding(LineFinding::Kind::kUnknownKey, name);
  f.suggestion = NearestKeyName(name);
  out.push_back(std::move(f));
}

const char* ChineseName(LineFinding::Field field) {
  switch (field) {
    case LineFinding::Field::kX: return "x坐标";
    case LineFinding::Field::kY: return "y坐标";
    case LineFinding::Field::kCount: return "按键次数";
    case LineFinding::Field::kDelay: return "延时";
    case LineFinding::Field::kDirection: return "方向";
    case LineFinding::Field::kWait: return "等待时间";
    case LineFinding::Field::kLeft: return "左";
    case LineFinding::Field::kTop: return "上";
    case LineFinding::Field::kRight: return "右";
    case LineFinding::Field::kBottom: return "下";
    case LineFinding::Field::kTimes: return "跳转次数";
    case LineFinding::Field::kNone: break;
  }
  return "";
}

std::string ChineseQuoted(const std::string& text) { return "“" + text + "”"; }

}  // namespace

bool FileExistsOnDisk(const std::string& path) {
  std::error_code error;
  const std::filesystem::path p(std::u8string(path.begin(), path.end()));
  return std::filesystem::is_regular_file(p, error);
}

std::optional<LineFinding> LineProblem(const LineReading& line) {
  using P = ParsedAction::Problem;
  using K = LineFinding::Kind;
  const ParsedAction& a = line.action;
  const Fields& fields = line.fields;
  switch (a.problem) {
    case P::kUnknownKind: {
      if (fields.empty()) return Finding(K::kEmptyLine);
      LineFinding f = Finding(K::kUnknownKind, std::string(fields[0]));
      f.suggestion = NearestKindWord(fields[0]);
      return f;
    }
    case P::kTooFewFields: {
      LineFinding f = Finding(K::kTooFewFields, std::string(KindWord(a.kind)), FieldsRequired(a.kind));
      f.other = static_cast<int64_t>(fields.size());
      return f;
    }
    case P::kUnknownUnit: {
      LineFinding f = Finding(K::kUnknownUnit, std::string(fields[2]));
      f.suggestion = NearestUnitWord(fields[2]);
      return f;
    }
    case P::kTooManyKeys: return Finding(K::kTooManyKeys, std::string(fields[1]));
    case P::kBadColour: {
      std::string why;
      ParseColourPattern(fields[5], why);
      LineFinding f = Finding(K::kBadColour, std::string(fields[5]));
      f.detail = why;
      return f;
    }
    case P::kNoLabelName: return Finding(K::kNoLabelName, std::string(KindWord(a.kind)));
    case P::kNoKey: return Finding(K::kNoKey);
    case P::kNone: break;
  }
  return std::nullopt;
}

std::vector<LineFinding> LineWarnings(const LineReading& line, const FileExists& exists) {
  using K = LineFinding::Kind;
  using F = LineFinding::Field;
  std::vector<LineFinding> out;
  const ParsedAction& a = line.action;
  if (!a.IsAction()) return out;
  const Fields& f = line.fields;
  if (ReadsPoint(a.kind)) {
    const PointAt& p = a.As<PointAt>();
    CheckNumber(f, 1, F::kX, p.x, out);
    CheckNumber(f, 2, F::kY, p.y, out);
  }
  switch (a.kind) {
    case ActionKind::kKeyPress: {
      const KeyPressAction& k = a.As<KeyPressAction>();
      CheckKey(k.key.name, k.key.code, out);
      // The keyboard editor writes an empty count for one press.
      if (f.size() > 2 && !f[2].empty()) CheckNumber(f, 2, F::kCount, k.count, out);
      break;
    }
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp: {
      const NamedKey& key = a.As<KeyHoldAction>().key;
      CheckKey(key.name, key.code, out);
      break;
    }
    case ActionKind::kKeyCombination: {
      for (std::string_view part : PartsThatAreNoModifier(f[1])) {
        LineFinding finding = Finding(K::kNotAModifier, std::string(part));
        finding.suggestion = NearestModifier(part);
        out.push_back(std::move(finding));
      }
      const KeyCombination& c = a.As<KeyCombination>();
      CheckKey(c.keyName, c.keyCode, out);
      break;
    }
    case ActionKind::kDelay: {
      const DelayAction& d = a.As<DelayAction>();
      std::string_view low, high;
      if (!SplitDelayRange(f[1], low, high)) {
        CheckNumber(f, 1, F::kDelay, d.low, out);
        if (d.low < 0) out.push_back(Finding(K::kDelayBelowZero, {}, d.low));
        break;
      }
      const Fields sides{low, high};
      CheckNumber(sides, 0, F::kDelay, d.low, out);
      CheckNumber(sides, 1, F::kDelay, d.high, out);
      if (d.low > d.high) {
        LineFinding finding = Finding(K::kReversedRange, {}, d.low);
        finding.other = d.high;
        out.push_back(std::move(finding));
      }
      if (std::min(d.low, d.high) < 0) out.push_back(Finding(K::kDelayBelowZero, {}, std::min(d.low, d.high)));
      break;
    }
    case ActionKind::kFindImage: {
      const FindImageAction& find = a.As<FindImageAction>();
      if (find.paths.empty()) out.push_back(Finding(K::kNoTemplatePath));
      for (const std::string& path : SplitTemplatePaths(find.paths)) {
        // A path made of per-window values names a file only at the run.
        if (ValueFieldsUsed(path).empty() && !exists(path)) out.push_back(Finding(K::kMissingTemplate, path));
      }
      if (f.size() > 3 && !IsWholeNumber(f[3])) {
        CheckNumber(f, 3, F::kDirection, find.direction, out);
      } else if (find.direction < 0 || find.direction > 3) {
        out.push_back(Finding(K::kBadDirection, {}, find.direction));
      }
      CheckFind(f, 2, 4, out);
      break;
    }
    case ActionKind::kFindColour: {
      const Rect& r = a.As<FindColourAction>().area;
      CheckNumber(f, 1, F::kLeft, r.left, out);
      CheckNumber(f, 2, F::kTop, r.top, out);
      CheckNumber(f, 3, F::kRight, r.right, out);
      CheckNumber(f, 4, F::kBottom, r.bottom, out);
      if (r.right < r.left || r.bottom < r.top) out.push_back(Finding(K::kEmptyArea));
      CheckFind(f, 6, 7, out);
      break;
    }
    case ActionKind::kJump: {
      if (f.size() < 3 || f[2].empty()) break;
      const int64_t times = ReadInteger(f[2]);
      CheckNumber(f, 2, F::kTimes, a.As<JumpAction>().times, out);
      if (IsWholeNumber(f[2]) && times < 0) out.push_back(Finding(K::kTimesBelowZero, {}, times));
      break;
    }
    default:
      break;
  }
  CheckExtraFields(line, out);
  return out;
}

std::string ChineseText(const LineFinding& f) {
  using K = LineFinding::Kind;
  const std::string meant = f.suggestion.empty() ? "" : "（是不是" + ChineseQuoted(f.suggestion) + "？）";
  switch (f.kind) {
    case K::kEmptyLine: return "空行";
    case K::kUnknownKind: return "没有这种动作" + ChineseQuoted(f.text) + meant;
    case K::kTooFewFields:
      return ChineseQuoted(f.text) + "要写" + std::to_string(f.number) + "项，这一行只有" + std::to_string(f.other) +
             "项";
    case K::kUnknownUnit: return "没有这种时间单位" + ChineseQuoted(f.text) + "（可以写毫秒、秒钟、分钟或小时）" + meant;
    case K::kTooManyKeys: return "组合键" + ChineseQuoted(f.text) + "超过三个键";
    case K::kNoKey: return "组合键没有写键";
    case K::kNotANumber:
      return std::string(ChineseName(f.field)) + ChineseQuoted(f.text) + "不是数字（按" + std::to_string(f.number) +
             "执行）";
    case K::kUnknownKey: return "键名" + ChineseQuoted(f.text) + "不在键表里，不会按任何键" + meant;
    case K::kNotAModifier: return ChineseQuoted(f.text) + "不是Alt、Ctrl或Shift，不会按住它" + meant;
    case K::kDelayBelowZero: return "延时" + std::to_string(f.number) + "小于0";
    case K::kNoTemplatePath: return "没有写图片文件";
    case K::kMissingTemplate: return "图片文件" + ChineseQuoted(f.text) + "不存在";
    case K::kBadDirection: return "方向" + std::to_string(f.number) + "不是0、1、2或3";
    case K::kTextEndsAtComma: return "文字到第一个逗号为止：" + ChineseQuoted(f.text) + "不会输入";
    case K::kExtraFields:
      return "第" + std::to_string(f.number) + "项之后的内容不会执行：" + ChineseQuoted(f.text);
    case K::kBadColour: return "颜色" + ChineseQuoted(f.text) + "写得不对：" + f.detail;
    case K::kNoLabelName: return ChineseQuoted(f.text) + "没有写标签名";
    case K::kUnknownClick: return ChineseQuoted(f.text) + "不是点击方式，找到后不会点击" + meant;
    case K::kWaitBelowZero: return "等待时间" + std::to_string(f.number) + "小于0，只找一次";
    case K::kReversedRange:
      return "随机延时" + std::to_string(f.number) + "~" + std::to_string(f.other) +
             "的最小值大于最大值（照样在两者之间随机）";
    case K::kEmptyArea: return "找色范围的右边在左边之左，或下边在上边之上：永远找不到";
    case K::kTimesBelowZero: return "跳转次数" + std::to_string(f.number) + "小于0，不会跳转";
  }
  return {};
}

std::string ChineseText(const ScriptError& e) {
  switch (e.kind) {
    case ScriptError::Kind::kUnknownLabel: return "要去的标签" + ChineseQuoted(e.label) + "不存在";
    case ScriptError::Kind::kLabelTwice:
      return "标签" + ChineseQuoted(e.label) + "和第" + std::to_string(e.firstLine) + "行的标签同名";
  }
  return {};
}

}  // namespace vorrel

#include "engine/line_warnings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "automation/image/find_image.h"
#include "script/nearest_word.h"
#include "script/window_values.h"

namespace vorrel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether a field reads as the number it shows: white space, an optional
// sign and digits, nothing after them.
bool IsWholeNumber(const std::string& field) {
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

void CheckNumber(const std::vector<std::string>& fields, size_t index, LineFinding::Field field, int64_t reads,
                 std::vector<LineFinding>& out) {
  if (index >= fields.size() || IsWholeNumber(fields[index])) return;
  LineFinding f = Finding(LineFinding::Kind::kNotANumber, fields[index], reads);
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
void CheckExtraFields(const ParsedAction& a, std::vector<LineFinding>& out) {
  const size_t carried = FieldsCarried(a.kind);
  if (a.fields.size() <= carried) return;
  std::string rest;
  for (size_t i = carried; i < a.fields.size(); ++i) rest += (i == carried ? "" : ",") + a.fields[i];
  if (a.kind == ActionKind::kTypeCharacters || a.kind == ActionKind::kSendText) {
    out.push_back(Finding(LineFinding::Kind::kTextEndsAtComma, rest));
  } else {
    out.push_back(Finding(LineFinding::Kind::kExtraFields, rest, static_cast<int64_t>(carried)));
  }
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

std::optional<LineFinding> LineProblem(const ParsedAction& a) {
  using P = ParsedAction::Problem;
  using K = LineFinding::Kind;
  switch (a.problem) {
    case P::kUnknownKind: {
      if (a.fields.empty()) return Finding(K::kEmptyLine);
      LineFinding f = Finding(K::kUnknownKind, a.fields[0]);
      f.suggestion = NearestKindWord(a.fields[0]);
      return f;
    }
    case P::kTooFewFields: {
      LineFinding f = Finding(K::kTooFewFields, std::string(KindWord(a.kind)), FieldsRead(a.kind));
      f.other = static_cast<int64_t>(a.fields.size());
      return f;
    }
    case P::kUnknownUnit: {
      LineFinding f = Finding(K::kUnknownUnit, a.fields[2]);
      f.suggestion = NearestUnitWord(a.fields[2]);
      return f;
    }
    case P::kTooManyKeys: return Finding(K::kTooManyKeys, a.fields[1]);
    case P::kNoKey: return Finding(K::kNoKey);
    case P::kNone: break;
  }
  return std::nullopt;
}

std::vector<LineFinding> LineWarnings(const ParsedAction& a, const FileExists& exists) {
  using K = LineFinding::Kind;
  using F = LineFinding::Field;
  std::vector<LineFinding> out;
  if (!a.IsAction()) return out;
  const std::vector<std::string>& f = a.fields;
  if (ReadsPoint(a.kind)) {
    CheckNumber(f, 1, F::kX, a.x, out);
    CheckNumber(f, 2, F::kY, a.y, out);
  }
  switch (a.kind) {
    case ActionKind::kKeyPress:
      CheckKey(a.keyName, a.keyCode, out);
      // The keyboard editor writes an empty count for one press.
      if (f.size() > 2 && !f[2].empty()) CheckNumber(f, 2, F::kCount, a.count, out);
      break;
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp:
      CheckKey(a.keyName, a.keyCode, out);
      break;
    case ActionKind::kKeyCombination: {
      const std::vector<std::string_view> parts = SplitSegments(f[1], "键");
      for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] != "Alt" && parts[i] != "Ctrl" && parts[i] != "Shift") {
          LineFinding finding = Finding(K::kNotAModifier, std::string(parts[i]));
          finding.suggestion = NearestModifier(parts[i]);
          out.push_back(std::move(finding));
        }
      }
      CheckKey(a.combination.keyName, a.combination.keyCode, out);
      break;
    }
    case ActionKind::kDelay:
      CheckNumber(f, 1, F::kDelay, a.delayValue, out);
      if (a.delayValue < 0) out.push_back(Finding(K::kDelayBelowZero, {}, a.delayValue));
      break;
    case ActionKind::kFindImage:
      if (a.path.empty()) out.push_back(Finding(K::kNoTemplatePath));
      for (const std::string& path : SplitTemplatePaths(a.path)) {
        // A path made of per-window values names a file only at the run.
        if (ValueFieldsUsed(path).empty() && !exists(path)) out.push_back(Finding(K::kMissingTemplate, path));
      }
      if (f.size() > 3 && !IsWholeNumber(f[3])) {
        CheckNumber(f, 3, F::kDirection, a.direction, out);
      } else if (a.direction < 0 || a.direction > 3) {
        out.push_back(Finding(K::kBadDirection, {}, a.direction));
      }
      break;
    default:
      break;
  }
  CheckExtraFields(a, out);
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
  }
  return {};
}

}  // namespace vorrel

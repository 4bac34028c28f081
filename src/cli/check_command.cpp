#include "cli/check_command.h"

#include <cstdio>
#include <optional>

#include "script/action_line.h"
#include "cli/script_input.h"
#include "script/script_file.h"
#include "script/window_values.h"

namespace vorrel {

namespace {

std::string Hex(int code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02X", code);
  return buf;
}

std::string DescribeKey(const std::string& name, int code) {
  std::string s = "按键=" + name + " 键码=" + std::to_string(code);
  if (code == 0) return s + "（不在键表里，不会按任何键）";
  return s + "（" + Hex(code) + "）";
}

std::string DescribeModifiers(int mask) {
  std::string names;
  const auto add = [&](int bit, const char* name) {
    if (mask & bit) names += names.empty() ? name : std::string("+") + name;
  };
  add(kModCtrl, "Ctrl");
  add(kModShift, "Shift");
  add(kModAlt, "Alt");
  return "修饰键=" + std::to_string(mask) + (names.empty() ? "" : "（" + names + "）");
}

std::string DescribeValues(const ParsedAction& a) {
  if (ReadsPoint(a.kind)) return "x=" + std::to_string(a.x) + " y=" + std::to_string(a.y);
  switch (a.kind) {
    case ActionKind::kKeyPress:
      return DescribeKey(a.keyName, a.keyCode) + " 按键次数=" + std::to_string(a.count) +
             (a.count <= 0 ? "（按一次）" : "");
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp:
      return DescribeKey(a.keyName, a.keyCode);
    case ActionKind::kTypeCharacters:
    case ActionKind::kSendText:
      return "文字=" + a.text;
    case ActionKind::kKeyCombination:
      return DescribeModifiers(a.combination.modifiers) + " " +
             DescribeKey(a.combination.keyName, a.combination.keyCode);
    case ActionKind::kDelay:
      return "延时=" + std::to_string(a.delayValue) + " 单位=" + a.fields[2] + "（每单位" +
             std::to_string(a.millisecondsPerUnit) + "毫秒）";
    case ActionKind::kFindImage:
      return "图片=" + a.path + " 找到图执行=" + a.clickWord + " 找图方向=" + std::to_string(a.direction);
    default:
      return {};
  }
}

// The per-window value fields a line's text or path names, never their
// values: " 用到{参数1}{参数2}（每个窗口各自的参数）".
std::string DescribeValueFields(const ParsedAction& a) {
  std::string used;
  if (a.kind == ActionKind::kTypeCharacters || a.kind == ActionKind::kSendText) used = a.text;
  if (a.kind == ActionKind::kFindImage) used = a.path;
  const std::vector<int> fields = ValueFieldsUsed(used);
  if (fields.empty()) return {};
  std::string s = " 用到";
  for (int field : fields) s += "{参数" + std::to_string(field) + "}";
  return s + "（每个窗口各自的参数）";
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace

std::string DescribeScriptLine(int number, std::string_view line, CheckTally& tally, const FileExists& exists) {
  std::string s = std::to_string(number) + "\t";
  if (IsBlankLine(line)) return s + kBlankLineWord + "\t运行前会删除这一行";
  const ParsedAction a = ParseActionLine(line);
  if (!a.IsAction()) {
    ++tally.noActions;
    const std::optional<LineFinding> problem = LineProblem(a);
    return s + kNoActionWord + "\t" + (problem ? ChineseText(*problem) : std::string());
  }
  ++tally.actions;
  s += KindWord(a.kind);
  const std::string values = DescribeValues(a) + DescribeValueFields(a);
  const std::vector<LineFinding> warnings = LineWarnings(a, exists);
  if (!values.empty() || !warnings.empty()) s += "\t" + values;
  for (size_t i = 0; i < warnings.size(); ++i) s += (i == 0 ? "\t警告：" : "；") + ChineseText(warnings[i]);
  tally.warnings += static_cast<int>(warnings.size());
  return s;
}

CheckTally DescribeScript(const DecodedScript& script, std::ostream& out, const FileExists& exists) {
  CheckTally tally;
  int number = 0;
  for (std::string_view line : SplitScriptLines(script.text)) {
    out << DescribeScriptLine(++number, line, tally, exists) << "\n";
  }
  std::string reading;
  if (script.encoding == ScriptEncoding::kUtf8) reading = "按UTF-8编码读取";
  if (script.encoding == ScriptEncoding::kUtf8WithBom) reading = "按UTF-8编码（带BOM）读取";
  if (script.lfLineEnds) reading += std::string(reading.empty() ? "" : "，") + "文件里没有CR LF，按LF分行";
  if (!reading.empty()) out << reading << "\n";
  out << (number == 0 ? "脚本是空的：" : "") << "共 " << tally.actions << " 个动作，" << tally.noActions
      << " 行不会执行，" << tally.warnings << " 个警告\n";
  return tally;
}

int RunCheckCommand(const std::string& path, std::ostream& out, std::ostream& err) {
  DecodedScript script;
  std::string error;
  if (!ReadScriptForCommand(path, script, error)) {
    err << "vorrel-cli: " << error << "\n";
    return 2;
  }
  return DescribeScript(script, out).Clean() ? 0 : 1;
}

}  // namespace vorrel

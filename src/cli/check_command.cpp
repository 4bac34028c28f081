#include "cli/check_command.h"

#include <cstdio>
#include <optional>

#include "script/parsed_script.h"
#include "script/script_action.h"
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

std::string Quoted(const std::string& text) { return "“" + text + "”"; }

// Where a jump or a find goes on, by the whole script's reading of it.
std::string DescribeTarget(const JumpTarget& target) {
  if (target.label.empty()) return "下一行";
  if (target.index < 0) return "标签" + Quoted(target.label) + "（不存在）";
  return "第" + std::to_string(target.index + 1) + "行（标签" + Quoted(target.label) + "）";
}

// What a find line does after its search, where it differs from one look
// that goes on at the next line.
std::string DescribeThen(const FindThen& then) {
  std::string s;
  if (then.waitMs > 0) s += " 等待=" + std::to_string(then.waitMs) + "毫秒";
  if (!then.found.label.empty()) s += " 找到后=" + DescribeTarget(then.found);
  if (!then.notFound.label.empty()) s += " 没找到=" + DescribeTarget(then.notFound);
  return s;
}

// `a` is the line as the whole script read it: its jump targets are resolved.
std::string DescribeValues(const LineReading& line, const ParsedAction& a) {
  if (ReadsPoint(a.kind)) {
    const PointAt& p = a.As<PointAt>();
    return "x=" + std::to_string(p.x) + " y=" + std::to_string(p.y);
  }
  switch (a.kind) {
    case ActionKind::kKeyPress: {
      const KeyPressAction& k = a.As<KeyPressAction>();
      return DescribeKey(k.key.name, k.key.code) + " 按键次数=" + std::to_string(k.count) +
             (k.count <= 0 ? "（按一次）" : "");
    }
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp: {
      const NamedKey& key = a.As<KeyHoldAction>().key;
      return DescribeKey(key.name, key.code);
    }
    case ActionKind::kTypeCharacters:
    case ActionKind::kSendText: return "文字=" + a.As<TextAction>().text;
    case ActionKind::kKeyCombination: {
      const KeyCombination& c = a.As<KeyCombination>();
      return DescribeModifiers(c.modifiers) + " " + DescribeKey(c.keyName, c.keyCode);
    }
    case ActionKind::kDelay: {
      const DelayAction& d = a.As<DelayAction>();
      std::string_view low, high;
      const std::string value = SplitDelayRange(line.fields[1], low, high)
                                    ? std::to_string(d.low) + "~" + std::to_string(d.high) +
                                          "（每次随机取其中一个整数）"
                                    : std::to_string(d.low);
      return "延时=" + value + " 单位=" + std::string(line.fields[2]) + "（每单位" +
             std::to_string(d.millisecondsPerUnit) + "毫秒）";
    }
    case ActionKind::kFindImage: {
      const FindImageAction& f = a.As<FindImageAction>();
      return "图片=" + f.paths + " 找到图执行=" + std::string(line.fields[2]) +
             " 找图方向=" + std::to_string(f.direction) + DescribeThen(f.then);
    }
    case ActionKind::kFindColour: {
      const FindColourAction& f = a.As<FindColourAction>();
      const Rect& r = f.area;
      return "范围=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + " 颜色=" + f.colour + " 点击=" + std::string(line.fields[6]) +
             DescribeThen(f.then);
    }
    case ActionKind::kLabel: return "标签=" + Quoted(a.As<LabelAction>().name) + "（只标出位置，不做任何动作）";
    case ActionKind::kJump: {
      const JumpAction& j = a.As<JumpAction>();
      std::string s = "到" + DescribeTarget(j.target);
      if (j.times < 0) return s + "，每次都跳";
      if (j.times == 0) return s + "，0次：不跳，往下执行";
      return s + "，最多" + std::to_string(j.times) + "次，然后往下执行";
    }
    default:
      return {};
  }
}

// The per-window value fields a line's text or path names, never their
// values: " 用到{参数1}{参数2}（每个窗口各自的参数）".
std::string DescribeValueFields(const ParsedAction& a) {
  std::string used;
  if (a.kind == ActionKind::kTypeCharacters || a.kind == ActionKind::kSendText) used = a.As<TextAction>().text;
  if (a.kind == ActionKind::kFindImage) used = a.As<FindImageAction>().paths;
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

std::string DescribeScriptLine(int number, std::string_view line, CheckTally& tally, const FileExists& exists,
                               const ParsedScript* script) {
  std::string s = std::to_string(number) + "\t";
  if (IsBlankLine(line)) return s + kBlankLineWord + "\t运行前会删除这一行";
  // A line alone is a script of its own: its jumps find labels in it only.
  const ParsedScript alone = script ? ParsedScript{} : ParseScript(line);
  const ParsedScript& whole = script ? *script : alone;
  const size_t index = script ? static_cast<size_t>(number - 1) : 0;
  const LineReading reading = ReadActionLine(line);
  const ParsedAction& a = index < whole.actions.size() ? whole.actions[index] : reading.action;
  if (!a.IsAction()) {
    ++tally.noActions;
    const std::optional<LineFinding> problem = LineProblem(reading);
    return s + kNoActionWord + "\t" + (problem ? ChineseText(*problem) : std::string());
  }
  ++tally.actions;
  s += KindWord(a.kind);
  const std::string values = DescribeValues(reading, a) + DescribeValueFields(a);
  std::vector<std::string> errors;
  for (const ScriptError& e : whole.errors) {
    if (static_cast<size_t>(e.line) == index + 1) errors.push_back(ChineseText(e));
  }
  const std::vector<LineFinding> warnings = LineWarnings(reading, exists);
  if (!values.empty() || !warnings.empty() || !errors.empty()) s += "\t" + values;
  for (size_t i = 0; i < errors.size(); ++i) s += (i == 0 ? "\t错误：" : "；") + errors[i];
  for (size_t i = 0; i < warnings.size(); ++i) s += (i == 0 ? "\t警告：" : "；") + ChineseText(warnings[i]);
  tally.warnings += static_cast<int>(warnings.size());
  tally.errors += static_cast<int>(errors.size());
  return s;
}

CheckTally DescribeScript(const DecodedScript& script, std::ostream& out, const FileExists& exists) {
  CheckTally tally;
  const ParsedScript parsed = ParseScript(script.text);
  int number = 0;
  for (std::string_view line : SplitScriptLines(script.text)) {
    out << DescribeScriptLine(++number, line, tally, exists, &parsed) << "\n";
  }
  std::string reading;
  if (script.encoding == ScriptEncoding::kUtf8) reading = "按UTF-8编码读取";
  if (script.encoding == ScriptEncoding::kUtf8WithBom) reading = "按UTF-8编码（带BOM）读取";
  if (script.lfLineEnds) reading += std::string(reading.empty() ? "" : "，") + "文件里没有CR LF，按LF分行";
  if (!reading.empty()) out << reading << "\n";
  out << (number == 0 ? "脚本是空的：" : "") << "共 " << tally.actions << " 个动作，" << tally.noActions
      << " 行不会执行，" << tally.warnings << " 个警告"
      << (tally.errors > 0 ? "，" + std::to_string(tally.errors) + " 个错误（脚本不能运行）" : "") << "\n";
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

#include "cli/check_command.h"

#include <cstdio>
#include <optional>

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
  std::string s = "key=" + name + " code=" + std::to_string(code);
  if (code == 0) return s + " (unknown key name: nothing is sent)";
  return s + " (" + Hex(code) + ")";
}

std::string DescribeModifiers(int mask) {
  std::string names;
  const auto add = [&](int bit, const char* name) {
    if (mask & bit) names += names.empty() ? name : std::string("+") + name;
  };
  add(kModCtrl, "Ctrl");
  add(kModShift, "Shift");
  add(kModAlt, "Alt");
  return "modifiers=" + std::to_string(mask) + (names.empty() ? "" : " (" + names + ")");
}

std::string DescribeValues(const LineReading& line) {
  const ParsedAction& a = line.action;
  if (ReadsPoint(a.kind)) {
    const PointAt& p = a.As<PointAt>();
    return "x=" + std::to_string(p.x) + " y=" + std::to_string(p.y);
  }
  switch (a.kind) {
    case ActionKind::kKeyPress: {
      const KeyPressAction& k = a.As<KeyPressAction>();
      return DescribeKey(k.key.name, k.key.code) + " count=" + std::to_string(k.count) +
             (k.count <= 0 ? " (pressed once)" : "");
    }
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp: {
      const NamedKey& key = a.As<KeyHoldAction>().key;
      return DescribeKey(key.name, key.code);
    }
    case ActionKind::kTypeCharacters:
    case ActionKind::kSendText:
      return "text=" + a.As<TextAction>().text;
    case ActionKind::kKeyCombination: {
      const KeyCombination& c = a.As<KeyCombination>();
      return DescribeModifiers(c.modifiers) + " " + DescribeKey(c.keyName, c.keyCode);
    }
    case ActionKind::kDelay: {
      const DelayAction& d = a.As<DelayAction>();
      return "value=" + std::to_string(d.low) + " unit=" + std::string(line.fields[2]) + " (" +
             std::to_string(d.millisecondsPerUnit) + " ms each)";
    }
    case ActionKind::kFindImage: {
      const FindImageAction& f = a.As<FindImageAction>();
      return "path=" + f.paths + " click=" + std::string(line.fields[2]) + " direction=" + std::to_string(f.direction);
    }
    default:
      return {};
  }
}

// The per-window value fields a line's text or path names, never their
// values: "uses {参数1} {参数2} (each window's own values)".
std::string DescribeValueFields(const ParsedAction& a) {
  std::string used;
  if (a.kind == ActionKind::kTypeCharacters || a.kind == ActionKind::kSendText) used = a.As<TextAction>().text;
  if (a.kind == ActionKind::kFindImage) used = a.As<FindImageAction>().paths;
  const std::vector<int> fields = ValueFieldsUsed(used);
  if (fields.empty()) return {};
  std::string s = " uses";
  for (int field : fields) s += " {参数" + std::to_string(field) + "}";
  return s + " (each window's own values)";
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string DescribeScriptLine(int number, std::string_view line, CheckTally& tally, const FileExists& exists) {
  std::string s = std::to_string(number) + "\t";
  if (IsBlankLine(line)) return s + "blank\ta run removes it";
  const LineReading reading = ReadActionLine(line);
  const ParsedAction& a = reading.action;
  if (!a.IsAction()) {
    ++tally.noActions;
    const std::optional<LineFinding> problem = LineProblem(reading);
    return s + "no action\t" + (problem ? EnglishText(*problem) : std::string());
  }
  ++tally.actions;
  s += KindWord(a.kind);
  const std::string values = DescribeValues(reading) + DescribeValueFields(a);
  const std::vector<LineFinding> warnings = LineWarnings(reading, exists);
  if (!values.empty() || !warnings.empty()) s += "\t" + values;
  for (size_t i = 0; i < warnings.size(); ++i) s += (i == 0 ? "\twarning: " : "; ") + EnglishText(warnings[i]);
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
  if (script.encoding == ScriptEncoding::kUtf8) reading = "read as UTF-8";
  if (script.encoding == ScriptEncoding::kUtf8WithBom) reading = "read as UTF-8 (with byte-order mark)";
  if (script.lfLineEnds) {
    reading += std::string(reading.empty() ? "read" : ",") + " with LF line ends as line breaks (no CR LF in the file)";
  }
  if (!reading.empty()) out << reading << "\n";
  out << (number == 0 ? "the script has no lines: " : "") << Plural(tally.actions, "action", "actions") << ", "
      << Plural(tally.noActions, "line does nothing", "lines do nothing") << ", "
      << Plural(tally.warnings, "warning", "warnings") << "\n";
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

#include "cli/diagnose_command.h"

#include "cli/run_command.h"
#include "cli/runner_texts.h"
#include "engine/diagnosis_block.h"
#include "script/parsed_script.h"
#include "script/script_file.h"
#include "script/window_values.h"
#include "script/window_values_file.h"
#include "targets/window_utility.h"

namespace vorrel {
namespace {

constexpr int kExitClear = 0;
constexpr int kExitInTheWay = 1;
constexpr int kExitCannotLook = 2;

bool IsDecimal(const std::string& text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}


}  // namespace

bool ParseDiagnoseArguments(const std::vector<std::string>& args, DiagnoseOptions& options, std::string& error) {
  options = {};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--hwnd" || a == "--keyword" || a == "--script" || a == "--values";
    if (takesValue && i + 1 >= args.size()) {
      error = NeedsValueText(a);
      return false;
    }
    if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!IsDecimal(v) || std::stoll(v) == 0) {
        error = HandleNotDecimalText(a, v);
        return false;
      }
      options.windows.push_back(std::stoll(v));
    } else if (a == "--keyword") {
      options.keywords.push_back(args[++i]);
    } else if (a == "--all-windows") {
      options.allWindows = true;
    } else if (a == "--script" || a == "--values") {
      std::string& path = a == "--script" ? options.scriptPath : options.valuesPath;
      if (!path.empty()) {
        error = OnlyOnceText(a);
        return false;
      }
      path = args[++i];
      if (path.empty()) {
        error = NeedsFileNameText(a);
        return false;
      }
    } else if (a.starts_with("--")) {
      error = UnknownOptionText(a);
      return false;
    } else {
      error = "多余的参数" + Quoted(a) + "（脚本文件用 --script 给出）";
      return false;
    }
  }
  if (options.windows.empty() && options.keywords.empty()) {
    error = "要检查哪个窗口？请给出 --hwnd 或 --keyword";
    return false;
  }
  for (const std::string& keyword : options.keywords) {
    if (keyword.empty() && !options.allWindows) {
      error = EmptyKeywordText();
      return false;
    }
  }
  return true;
}

int RunDiagnose(const DiagnoseOptions& options, DiagnoseSystem& system, std::ostream& out, std::ostream& err) {
  ParsedScript script;
  if (!options.scriptPath.empty()) {
    DecodedScript file;
    std::string reason;
    if (!ReadScriptFile(options.scriptPath, file, reason)) {
      err << "vorrel-cli: " << ScriptUnreadableText(options.scriptPath, reason) << "\n";
      return kExitCannotLook;
    }
    // Line by line as the file holds them, so that each finding names the
    // line the user sees; the blank lines a run removes do nothing.
    script = ParseScript(file.text);
  }
  RunOptions targets;
  targets.windows = options.windows;
  targets.keywords = options.keywords;
  std::vector<TargetRow> rows = CollectTargets(system.tree, targets);
  if (!options.valuesPath.empty()) {
    // Read as run reads it, in any encoding "导入参数" reads.
    std::vector<WindowValues> lines;
    std::string reason;
    if (!ReadValuesFile(options.valuesPath, lines, reason)) {
      err << "vorrel-cli: " << ValuesUnreadableText(options.valuesPath, reason) << "\n";
      return kExitCannotLook;
    }
    for (size_t i = 0; i < rows.size() && i < lines.size(); ++i) rows[i].values = lines[i];
    if (const std::string note = ImportCountMessage(lines.size(), rows.size()); !note.empty()) {
      err << "vorrel-cli: " << note << "\n";
    }
  }

  int blocked = 0;
  for (const TargetRow& row : rows) {
    DiagnosisInput input;
    input.script = options.scriptPath.empty() ? nullptr : &script;
    input.values = row.values;
    input.screenWidth = system.screenWidth;
    input.screenHeight = system.screenHeight;
    const WindowDiagnosis diagnosis =
        DiagnoseWindow(system.ports, static_cast<WindowHandle>(std::stoull(row.handle)), input);
    if (diagnosis.StandsInTheWay()) ++blocked;
    out << DiagnosisBlock(row, diagnosis) << "\n";
    out.flush();
  }
  bool unmatched = false;
  for (const std::string& keyword : options.keywords) {
    if (!RowsForKeyword(system.tree, keyword).empty()) continue;
    unmatched = true;
    out << "关键字" << Quoted(keyword) << "\n  " << SeverityText(Severity::kStandsInTheWay)
        << FindingWord(FindingKind::kMissing) << "：" << NoTitleContainsText({keyword}) << "\n\n";
  }
  out << DiagnosisSummary(rows.size(), static_cast<size_t>(blocked)) << "\n";
  out.flush();
  return blocked > 0 || unmatched ? kExitInTheWay : kExitClear;
}

}  // namespace vorrel

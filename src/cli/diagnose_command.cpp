#include "cli/diagnose_command.h"

#include "cli/run_command.h"
#include "engine/diagnosis_block.h"
#include "script/parsed_script.h"
#include "script/script_file.h"
#include "script/window_values.h"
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

std::string Quoted(const std::string& text) { return "“" + text + "”"; }

bool ReadFileForCommand(const std::string& what, const std::string& path, DecodedScript& file, std::ostream& err) {
  std::string reason;
  if (ReadScriptFile(path, file, reason)) return true;
  err << "vorrel-cli: 读不了" << what << Quoted(path) << "：" << reason << "\n";
  return false;
}

}  // namespace

bool ParseDiagnoseArguments(const std::vector<std::string>& args, DiagnoseOptions& options, std::string& error) {
  options = {};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "--hwnd" || a == "--keyword" || a == "--script" || a == "--values";
    if (takesValue && i + 1 >= args.size()) {
      error = a + " 后面缺少值";
      return false;
    }
    if (a == "--hwnd") {
      const std::string& v = args[++i];
      if (!IsDecimal(v) || std::stoll(v) == 0) {
        error = "--hwnd 要写十进制的窗口句柄，不是" + Quoted(v);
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
        error = a + " 只能给一次";
        return false;
      }
      path = args[++i];
      if (path.empty()) {
        error = a + " 后面缺少文件名";
        return false;
      }
    } else if (a.starts_with("--")) {
      error = "未知的选项 " + a;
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
      error = "--keyword \"\" 会选中所有有标题的窗口；确实要这样，请加上 --all-windows";
      return false;
    }
  }
  return true;
}

int RunDiagnose(const DiagnoseOptions& options, DiagnoseSystem& system, std::ostream& out, std::ostream& err) {
  ParsedScript script;
  if (!options.scriptPath.empty()) {
    DecodedScript file;
    if (!ReadFileForCommand("脚本", options.scriptPath, file, err)) return kExitCannotLook;
    // Line by line as the file holds them, so that each finding names the
    // line the user sees; the blank lines a run removes do nothing.
    script = ParseScript(file.text);
  }
  RunOptions targets;
  targets.windows = options.windows;
  targets.keywords = options.keywords;
  std::vector<TargetRow> rows = CollectTargets(system.tree, targets);
  if (!options.valuesPath.empty()) {
    DecodedScript file;
    if (!ReadFileForCommand("参数文件", options.valuesPath, file, err)) return kExitCannotLook;
    const std::vector<WindowValues> lines = ParseValuesText(file.text);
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
        << FindingWord(FindingKind::kMissing) << "：没有标题含有" << Quoted(keyword) << "的窗口\n\n";
  }
  out << DiagnosisSummary(rows.size(), static_cast<size_t>(blocked)) << "\n";
  out.flush();
  return blocked > 0 || unmatched ? kExitInTheWay : kExitClear;
}

}  // namespace vorrel

#include "engine/run_check.h"

#include <algorithm>
#include <map>
#include <optional>

#include "automation/image/find_image.h"
#include "base/file_io.h"
#include "engine/line_warnings.h"
#include "script/parsed_script.h"
#include "script/script_action.h"

namespace vorrel {
namespace {

constexpr size_t kWindowsNamed = 3;

std::string LineText(int line) { return "第" + std::to_string(line) + "行："; }

std::string WindowsText(const std::vector<int64_t>& windows) {
  std::string text;
  for (size_t i = 0; i < windows.size() && i < kWindowsNamed; ++i) {
    text += (i == 0 ? "" : "、") + std::string("窗口【") + std::to_string(windows[i]) + "】";
  }
  if (windows.size() > kWindowsNamed) text += "等" + std::to_string(windows.size()) + "个窗口";
  return text;
}

// One template of a line that cannot be read: the path as the line writes
// it, the reason, and the windows whose values make the file (none for a
// path without values).
struct UnreadableTemplate {
  std::string written;
  std::string reason;
  std::vector<int64_t> windows;
};

class TemplateReads {
 public:
  explicit TemplateReads(const TemplateReadCheck& read) : read_(read) {}
  // The same file named by several lines or windows is read once.
  const std::string& Problem(const std::string& path) {
    auto it = known_.find(path);
    if (it == known_.end()) it = known_.emplace(path, read_(path)).first;
    return it->second;
  }

 private:
  const TemplateReadCheck& read_;
  std::map<std::string, std::string> known_;
};

void Note(std::vector<UnreadableTemplate>& found, const std::string& written, const std::string& reason,
          std::optional<int64_t> window) {
  auto it = std::find_if(found.begin(), found.end(),
                         [&](const UnreadableTemplate& t) { return t.written == written && t.reason == reason; });
  if (it == found.end()) {
    found.push_back(UnreadableTemplate{written, reason, {}});
    it = found.end() - 1;
  }
  if (window && std::find(it->windows.begin(), it->windows.end(), *window) == it->windows.end()) {
    it->windows.push_back(*window);
  }
}

// The line's field is filled and then split, as the run does it; the i-th
// file is named by the i-th path the line writes, or by the whole field
// where values brought in a "|" of their own.
std::vector<UnreadableTemplate> UnreadableTemplates(const std::string& field, const std::vector<CheckedTarget>& targets,
                                                    TemplateReads& reads) {
  std::vector<UnreadableTemplate> found;
  const std::vector<std::string> written = SplitTemplatePaths(field);
  for (const std::string& path : written) {
    if (path.empty() || !ValueFieldsUsed(path).empty()) continue;
    const std::string& reason = reads.Problem(path);
    if (!reason.empty()) Note(found, path, reason, std::nullopt);
  }
  if (ValueFieldsUsed(field).empty()) return found;
  for (const CheckedTarget& target : targets) {
    const std::vector<std::string> filled = SplitTemplatePaths(FillValues(field, target.values));
    for (size_t i = 0; i < filled.size(); ++i) {
      const bool matched = filled.size() == written.size();
      if (filled[i].empty() || (matched && ValueFieldsUsed(written[i]).empty())) continue;
      const std::string& reason = reads.Problem(filled[i]);
      if (!reason.empty()) Note(found, matched ? written[i] : field, reason, target.window);
    }
  }
  return found;
}

}  // namespace

std::string TemplateReadProblem(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  return ReadWholeFile(path, bytes, error) ? std::string() : error.empty() ? "无法读取" : error;
}

std::vector<RunFinding> CheckBeforeRun(std::string_view script, const std::vector<CheckedTarget>& targets,
                                       const TemplateReadCheck& read, const std::vector<int32_t>& lineNumbers) {
  std::vector<RunFinding> findings;
  TemplateReads reads(read);
  // Files are read below, with the windows' values; the line's own look
  // at them would only say the same again.
  const FileExists anyFile = [](const std::string&) { return true; };
  // The labels are the whole script's: its errors come with their lines.
  const std::vector<std::string_view> lines = SplitScriptLines(script);
  const ParsedScript parsed = ParseScript(lines);
  auto error = parsed.errors.begin();
  int place = 0;
  for (std::string_view line : lines) {
    ++place;
    // Named as the user finds the line.
    const int number = static_cast<size_t>(place) <= lineNumbers.size() ? lineNumbers[place - 1] : place;
    for (; error != parsed.errors.end() && error->line == place; ++error) {
      findings.push_back({number, LineText(number) + ChineseText(*error), true});
    }
    if (line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) continue;  // a run removes it
    // The line as the whole script read it, beside its fields as written.
    const LineReading reading{SplitFields(line), parsed.actions[static_cast<size_t>(place - 1)]};
    if (const std::optional<LineFinding> problem = LineProblem(reading)) {
      findings.push_back({number, LineText(number) + ChineseText(*problem) + "，这一行不会执行"});
      continue;
    }
    for (const LineFinding& warning : LineWarnings(reading, anyFile)) {
      findings.push_back({number, LineText(number) + ChineseText(warning)});
    }
    if (reading.action.kind != ActionKind::kFindImage) continue;
    const FindImageAction& find = reading.action.As<FindImageAction>();
    for (const UnreadableTemplate& t : UnreadableTemplates(find.paths, targets, reads)) {
      const std::string whose = t.windows.empty() ? "" : "按" + WindowsText(t.windows) + "的参数，";
      findings.push_back(
          {number, LineText(number) + whose + "无法读取图片文件“" + t.written + "”（" + t.reason + "）"});
    }
  }
  return findings;
}

bool AnyStopsTheStart(const std::vector<RunFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const RunFinding& f) { return f.stopsTheStart; });
}

std::string ScriptErrorsText(const std::vector<RunFinding>& findings) {
  std::string text = "脚本有错误，没有开始运行：\r\n";
  size_t shown = 0, errors = 0;
  for (const RunFinding& f : findings) {
    if (!f.stopsTheStart) continue;
    ++errors;
    if (shown++ < static_cast<size_t>(kFindingsShown)) text += f.text + "\r\n";
  }
  if (errors > static_cast<size_t>(kFindingsShown)) {
    text += "……另有" + std::to_string(errors - kFindingsShown) + "个错误没有列出\r\n";
  }
  return text + "\r\n请先改正，再点开始。";
}

std::string StartQuestionText(const std::vector<RunFinding>& findings) {
  std::string text = "开始之前检查脚本，发现" + std::to_string(findings.size()) + "个问题：\r\n";
  for (size_t i = 0; i < findings.size() && i < static_cast<size_t>(kFindingsShown); ++i) {
    text += findings[i].text + "\r\n";
  }
  if (findings.size() > static_cast<size_t>(kFindingsShown)) {
    text += "……另有" + std::to_string(findings.size() - kFindingsShown) + "个问题没有列出\r\n";
  }
  return text + "\r\n仍然开始运行吗？";
}

std::string UnaskedFindingLogText(const RunFinding& finding) { return "开始前检查：" + finding.text; }

std::string UnaskedFindingsNoticeText(size_t findings) {
  return "开始前检查到" + std::to_string(findings) + "个问题，已照常开始，详见日志";
}

}  // namespace vorrel

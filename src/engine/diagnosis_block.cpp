#include "engine/diagnosis_block.h"

namespace vorrel {

std::string SeverityText(Severity severity) { return severity == Severity::kStandsInTheWay ? "【妨碍】" : "【提示】"; }

std::string DiagnosisBlock(const TargetRow& row, const WindowDiagnosis& diagnosis) {
  const std::string title = OneLineTitle(row.title);
  std::string block = "窗口【" + row.handle + "】" + (title.empty() ? "" : " " + title) + "\n";
  for (const Finding& f : diagnosis.findings) {
    block += "  " + SeverityText(f.severity);
    if (f.line > 0) block += "第" + std::to_string(f.line) + "行 ";
    block += f.word + "：" + f.text + "\n";
  }
  if (diagnosis.findings.empty()) block += "  没有发现问题\n";
  return block;
}

std::string DiagnosisSummary(size_t windows, size_t blocked) {
  return "共检查了 " + std::to_string(windows) + " 个窗口，" +
         (blocked > 0 ? "其中 " + std::to_string(blocked) + " 个有妨碍运行的问题" : std::string("没有妨碍运行的问题"));
}

}  // namespace vorrel

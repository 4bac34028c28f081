// The findings of one window as the runner prints them and the program's
// window "检查窗口" shows them: "窗口【h】 title", then one line per
// finding, its severity and line number in front.
#pragma once

#include <string>

#include "engine/diagnosis.h"
#include "targets/target_rows.h"

namespace vorrel {

// "【妨碍】" or "【提示】".
std::string SeverityText(Severity severity);

std::string DiagnosisBlock(const TargetRow& row, const WindowDiagnosis& diagnosis);

// The closing line: "共检查了 N 个窗口，" and how many have something that
// stands in the way.
std::string DiagnosisSummary(size_t windows, size_t blocked);

}  // namespace vorrel

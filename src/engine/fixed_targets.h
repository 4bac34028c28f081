// A target list and script fixed when a run starts, for runs without the
// GUI's list control and action area (the headless runner, tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "targets/target_rows.h"

namespace vorrel {

class FixedTargets : public TargetList, public ScriptArea {
 public:
  // `lineNumbers`: those of a script tidied from a file (TidiedScript).
  FixedTargets(std::vector<TargetRow> rows, std::string script, std::vector<int32_t> lineNumbers = {})
      : rows_(std::move(rows)), script_(std::move(script)), lineNumbers_(std::move(lineNumbers)) {}

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string IdText(int row) const override { return rows_[row - 1].id; }
  std::string HandleText(int row) const override { return rows_[row - 1].handle; }
  std::string TitleText(int row) const override { return rows_[row - 1].title; }
  WindowValues Values(int row) const override { return rows_[row - 1].values; }
  // No object is kept: every worker gets a fresh one from the run's factory.
  std::shared_ptr<AutomationPort> Automation(int) override { return nullptr; }
  std::string Text() const override { return script_; }
  void SetText(const std::string& text) override { script_ = text; }
  std::vector<int32_t> LineNumbers() const override { return lineNumbers_; }

 private:
  std::vector<TargetRow> rows_;
  std::string script_;
  std::vector<int32_t> lineNumbers_;
};

}  // namespace vorrel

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
  FixedTargets(std::vector<TargetRow> rows, std::string script) : rows_(std::move(rows)), script_(std::move(script)) {}

  int RowCount() const override { return static_cast<int>(rows_.size()); }
  std::string IdText(int row) const override { return rows_[row - 1].id; }
  std::string HandleText(int row) const override { return rows_[row - 1].handle; }
  WindowValues Values(int row) const override { return rows_[row - 1].values; }
  // No object is kept: every worker gets a fresh one from the run's factory.
  std::shared_ptr<AutomationPort> Automation(int) override { return nullptr; }
  std::string Text() const override { return script_; }
  void SetText(const std::string& text) override { script_ = text; }

 private:
  std::vector<TargetRow> rows_;
  std::string script_;
};

}  // namespace vorrel

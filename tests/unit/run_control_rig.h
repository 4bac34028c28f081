// A run control over threads that run when a test says so, a target list
// of fake rows and a virtual clock: what the run control's tests drive.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "fake_automation.h"
#include "virtual_wait_port.h"

namespace vorrel::testing {

// Threads that run only when the test says so, and end when it says so.
class ManualThreads : public ThreadPort {
 public:
  struct Record {
    std::function<void()> routine;
    bool ended = false;
    int wakes = 0;
  };
  std::vector<std::shared_ptr<Record>> started;

  std::unique_ptr<Thread> Start(std::function<void()> routine) override {
    auto record = std::make_shared<Record>();
    record->routine = std::move(routine);
    started.push_back(record);
    return std::make_unique<ManualThread>(record);
  }
  // Runs every started routine that has not run yet, to its end.
  void RunAll() {
    for (auto& r : started) {
      if (r->ended) continue;
      r->routine();
      r->ended = true;
    }
  }
  void EndAll() {
    for (auto& r : started) r->ended = true;
  }

 private:
  class ManualThread : public Thread {
   public:
    explicit ManualThread(std::shared_ptr<Record> r) : r_(std::move(r)) {}
    bool HasEnded() override { return r_->ended; }
    void Wake() override { ++r_->wakes; }
    uint32_t Id() const override { return 1; }

   private:
    std::shared_ptr<Record> r_;
  };
};

class Rows : public TargetList, public ScriptArea {
 public:
  std::vector<std::pair<std::string, std::string>> rows;  // id, handle
  std::map<int, std::shared_ptr<FakeAutomation>> objects;
  std::string script;

  void AddRows(int n) {
    for (int i = 1; i <= n; ++i) {
      rows.push_back({std::to_string(i), std::to_string(1000 + i)});
      objects[i] = std::make_shared<FakeAutomation>();
    }
  }
  int RowCount() const override { return static_cast<int>(rows.size()); }
  std::string IdText(int row) const override { return rows[row - 1].first; }
  std::string HandleText(int row) const override { return rows[row - 1].second; }
  std::map<int, WindowValues> values;
  WindowValues Values(int row) const override {
    auto it = values.find(row);
    return it == values.end() ? WindowValues{} : it->second;
  }
  std::map<int, std::string> titles;
  std::string TitleText(int row) const override {
    auto it = titles.find(row);
    return it == titles.end() ? std::string() : it->second;
  }
  std::shared_ptr<AutomationPort> Automation(int number) override {
    auto it = objects.find(number);
    return it == objects.end() ? nullptr : it->second;
  }
  std::string Text() const override { return script; }
  void SetText(const std::string& text) override { script = text; }
};

class Shown : public RunMessages {
 public:
  std::vector<RunMessage> shown;
  void Show(RunMessage m) override { shown.push_back(m); }
  std::vector<std::string> scriptErrors;
  void ShowScriptErrors(const std::string& text) override { scriptErrors.push_back(text); }
  std::vector<std::string> questions;
  bool startAnyway = true;
  std::function<void()> whileAsking;  // what the user does while the box is open
  bool ConfirmStart(const std::string& question) override {
    questions.push_back(question);
    if (whileAsking) whileAsking();
    return startAnyway;
  }
};

class Notices : public RunNotices {
 public:
  std::vector<std::string> told;
  void Notice(const std::string& text) override { told.push_back(text); }
};

inline LocalDateTime FixedTime() { return {2025, 3, 7, 14, 0, 0}; }

struct RunRig : ::testing::Test {
  ManualThreads threads;
  WorkerThreadTable table{threads};
  Rows rows;
  ControlsSnapshot controls;
  RunLog log{FixedTime};
  Shown messages;
  VirtualWaitPort wait;
  std::vector<std::shared_ptr<FakeAutomation>> made;
  RunEnding ending;
  RunServices Services() {
    return RunServices{table,
                       rows,
                       rows,
                       controls,
                       log,
                       messages,
                       wait,
                       [this] {
                         made.push_back(std::make_shared<FakeAutomation>());
                         return made.back();
                       },
                       800,
                       600,
                       &ending};
  }
  RunControl control{Services()};

  std::vector<std::string> Messages() const {
    std::vector<std::string> m;
    for (const RunLogRow& r : log.Rows()) m.push_back(r.message);
    return m;
  }
};

}  // namespace vorrel::testing

#include "engine/worker_controls.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vorrel {
namespace {

TEST(WorkerControls, WorkersOfOneTextShareOneParsedScript) {
  ControlsSnapshot controls;
  controls.SetScriptText("鼠标中键上滚\r\n延时,1,秒钟\r\n随便");
  uint64_t first = 0, second = 0;
  const std::shared_ptr<const ParsedScript> a = controls.ScriptIfChanged(first);
  const std::shared_ptr<const ParsedScript> b = controls.ScriptIfChanged(second);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);  // the same lines, parsed once
  ASSERT_EQ(a->actions.size(), 3u);
  EXPECT_EQ(a->actions[0].kind, ActionKind::kWheelUp);
  EXPECT_EQ(a->actions[1].kind, ActionKind::kDelay);
  EXPECT_FALSE(a->actions[2].IsAction());
  // Nothing changed: nothing handed out.
  EXPECT_EQ(controls.ScriptIfChanged(first), nullptr);
  // The same text set again is no change either.
  controls.SetScriptText("鼠标中键上滚\r\n延时,1,秒钟\r\n随便");
  EXPECT_EQ(controls.ScriptIfChanged(first), nullptr);
  // An edit: a new parse, which both workers get.
  controls.SetScriptText("鼠标中键下滚");
  const std::shared_ptr<const ParsedScript> c = controls.ScriptIfChanged(first);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_EQ(controls.ScriptIfChanged(second), c);
  ASSERT_EQ(c->actions.size(), 1u);
  EXPECT_EQ(c->actions[0].kind, ActionKind::kWheelDown);
  // The older parse is still whole for whoever holds it.
  EXPECT_EQ(a->actions.size(), 3u);
}

TEST(WorkerControls, ManyWorkersAskingAtOnceGetOneParse) {
  ControlsSnapshot controls;
  std::string script;
  for (int i = 0; i < 20000; ++i) script += "鼠标左键单击," + std::to_string(i) + ",5\r\n";
  controls.SetScriptText(script);
  std::vector<std::shared_ptr<const ParsedScript>> got(8);
  std::vector<std::thread> workers;
  for (auto& slot : got) {
    workers.emplace_back([&controls, &slot] {
      uint64_t version = 0;
      slot = controls.ScriptIfChanged(version);
    });
  }
  for (auto& w : workers) w.join();
  ASSERT_NE(got[0], nullptr);
  for (const auto& p : got) EXPECT_EQ(p, got[0]);
  ASSERT_EQ(got[0]->actions.size(), 20000u);
  EXPECT_EQ(got[0]->actions[19999].As<PointAt>().x, 19999);
}

TEST(WorkerControls, AParseNobodyHoldsAnyMoreIsFreed) {
  ControlsSnapshot controls;
  controls.SetScriptText("鼠标中键上滚");
  uint64_t version = 0;
  std::weak_ptr<const ParsedScript> held = controls.ScriptIfChanged(version);
  // The run's workers have all let go of it: it takes no memory while no
  // run needs it, and the next start parses again.
  EXPECT_TRUE(held.expired());
  uint64_t next = 0;
  const auto again = controls.ScriptIfChanged(next);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->actions.size(), 1u);
}

}  // namespace
}  // namespace vorrel

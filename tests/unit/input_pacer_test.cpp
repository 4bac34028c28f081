#include "automation/input_pacer.h"

#include <gtest/gtest.h>

#include "fake_window_system.h"

namespace vorrel::testing {
namespace {

// Each step runs at the fake's current time: "msg" stands for an input
// message going out, "pause N" asks for a pause, "work N" is other work of
// N ms (a send, a search), "end" closes the operation. The times at which
// the messages went out are compared.
TEST(InputPacer, MessagesGoOutWhenTheirPausesAreDueCountedFromTheMessageBefore) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> steps;
    std::vector<std::int64_t> messageMs;  // from the operation's start
    std::int64_t endMs;                   // when the operation returned
  } cases[] = {
      {"plain pauses", {{"msg", 0}, {"pause", 30}, {"msg", 0}, {"pause", 25}, {"msg", 0}}, {0, 30, 55}, 55},
      {"work inside a pause counts toward it",
       {{"msg", 0}, {"work", 4}, {"pause", 30}, {"work", 2}, {"msg", 0}}, {0, 30}, 30},
      {"work longer than the pause: the message follows at once",
       {{"msg", 0}, {"pause", 10}, {"work", 15}, {"msg", 0}}, {0, 15}, 15},
      {"pauses without a message between add up", {{"msg", 0}, {"pause", 10}, {"pause", 20}, {"msg", 0}}, {0, 30}, 30},
      {"a pause before any message counts from the start", {{"work", 5}, {"pause", 10}, {"msg", 0}}, {10}, 10},
      {"a trailing pause is waited out before returning", {{"msg", 0}, {"pause", 25}}, {0}, 25},
      {"zero and negative pauses add nothing", {{"msg", 0}, {"pause", 0}, {"pause", -5}, {"msg", 0}}, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    FakeSystem clock;
    clock.nowUs = 1'000'000'000;  // an old message must not matter
    InputPacer pacer(clock);
    pacer.BeforeMessage();
    clock.nowUs += 500'000;
    const std::int64_t start = clock.nowUs;
    std::vector<std::int64_t> sent;
    {
      const InputPacer::Operation operation(pacer);
      const InputPacer::Operation nested(pacer);  // joins the outer one
      for (const auto& [what, ms] : c.steps) {
        const std::string step = what;
        if (step == "msg") {
          pacer.BeforeMessage();
          sent.push_back((clock.nowUs - start) / 1000);
        } else if (step == "pause") {
          pacer.PauseFor(ms);
        } else {
          clock.nowUs += static_cast<std::int64_t>(ms) * 1000;
        }
      }
    }
    EXPECT_EQ(sent, c.messageMs) << c.name;
    EXPECT_EQ((clock.nowUs - start) / 1000, c.endMs) << c.name;
  }
}

}  // namespace
}  // namespace vorrel::testing

// The soak's own checks (bench/win): a pass is whole only when every line
// delivered what it must given what the window showed (the late picture
// clicked only once it showed, and given up on only when it did not show in
// time; the colour mark clicked where it was; the loops' counts), the
// target's log reads its clicks' points and its own events, a refused write
// loses no line, and growth is judged against its goals.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "soak_held_log.h"
#include "soak_passes.h"
#include "soak_report.h"

namespace soak {
namespace {

constexpr long long kStepUs = 20000;  // between two messages of a fixture
const std::string kMark = "33,78";

// Where a fixture's late picture shows: before or after a token of the pass
// (its first occurrence), at a time relative to that token's.
struct ShowAt {
  std::string token;  // "" for not at all
  bool after = false;
  long long usFromToken = 0;
};

// One pass as a window would log it: the tokens (the pass's own, changed as
// the case says), the colour mark after the first key, the late plan after
// the arming key, the late picture as `show` says; then the next pass's
// first key, so the pass is not the last.
WindowRecord PassLog(std::vector<std::string> tokens, const ShowAt& show, bool closeThePass = true) {
  WindowRecord w;
  long long us = 1000000;
  const auto event = [&](TargetEvent e, size_t at) {
    e.at = at;
    w.events.push_back(e);
  };
  for (const std::string& t : tokens) w.received.push_back({us += kStepUs, t, 0, 0});
  event({TargetEvent::Kind::kColour, 0, 0, 33, 78, false, -1}, 1);
  const size_t armed = IndexOf(tokens, KeyPress("75").front());
  event({TargetEvent::Kind::kLatePlan, 0, 0, 0, 0, false, show.token.empty() ? -1 : 300}, armed + 1);
  if (!show.token.empty()) {
    const size_t i = IndexOf(tokens, show.token);
    event({TargetEvent::Kind::kLateShown, 0, w.received[i].us + show.usFromToken}, show.after ? i + 1 : i);
  }
  std::sort(w.events.begin(), w.events.end(), [](const TargetEvent& a, const TargetEvent& b) { return a.at < b.at; });
  if (closeThePass) w.received.push_back({us += kStepUs, KeyPress("70").front(), 0, 0});
  return w;
}

const std::string kLateClick = "top LD " + LatePoint();
const std::string kGaveUp = KeyPress("77").front();

std::vector<std::string> Without(std::vector<std::string> tokens, const std::string& token, int times) {
  for (int i = 0; i < times; ++i) tokens.erase(std::find(tokens.begin(), tokens.end(), token));
  return tokens;
}

TEST(SoakCheck, APassIsWholeOnlyWhenEveryLineDeliveredWhatTheWindowShowed) {
  const std::vector<std::string> seen = PassTokens(true, kMark), unseen = PassTokens(false, kMark);
  std::vector<std::string> swapped = seen;
  std::swap(swapped[1], swapped[2]);
  std::vector<std::string> decoyClicked = seen;
  std::replace(decoyClicked.begin(), decoyClicked.end(), std::string("top LD " + kMark), std::string("top LD 10,68"));
  std::replace(decoyClicked.begin(), decoyClicked.end(), std::string("top LU " + kMark), std::string("top LU 10,68"));
  const std::vector<std::string> halfPass(seen.begin(), seen.begin() + static_cast<long>(seen.size() / 2));
  struct Case {
    const char* what;
    std::vector<std::string> tokens;
    ShowAt show;
    bool last;
    Verdict verdict;
    bool lateSeen, tooLate;
  };
  const Case cases[] = {
      {"clicked 120 ms after it showed", seen, {kLateClick, false, -120000}, false, Verdict::kWhole, true, false},
      {"clicked before it showed", seen, {kLateClick, true, 40000}, false, Verdict::kWrong, false, false},
      {"clicked, never shown", seen, {}, false, Verdict::kWrong, false, false},
      {"given up, not shown in the pass", unseen, {}, false, Verdict::kWhole, false, false},
      {"given up, shown 2 s before", unseen, {kGaveUp, false, -2000000}, false, Verdict::kWrong, false, false},
      {"given up, shown 0.3 s before", unseen, {kGaveUp, false, -300000}, false, Verdict::kWhole, false, true},
      {"given up, shown after (a hung window)", unseen, {kGaveUp, true, 100000}, false, Verdict::kWhole, false, false},
      {"the colour clicked at a decoy",
       decoyClicked,
       {kLateClick, false, -120000},
       false,
       Verdict::kWrong,
       false,
       false},
      {"the inner loop one round short",
       Without(seen, KeyPress("72").front(), 1),
       {kLateClick, false, -120000},
       false,
       Verdict::kWrong,
       false,
       false},
      {"the outer loop one round short",
       Without(Without(seen, KeyPress("71").front(), 1), KeyPress("72").front(), 3),
       {kLateClick, false, -120000},
       false,
       Verdict::kWrong,
       false,
       false},
      {"two messages swapped", swapped, {kLateClick, false, -120000}, false, Verdict::kReordered, false, false},
      {"half a pass, cut by the end", halfPass, {}, true, Verdict::kCutByEnd, false, false},
      {"half a pass, not at the end", halfPass, {}, false, Verdict::kWrong, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowRecord w = PassLog(c.tokens, c.show, !c.last);
    const std::vector<Pass> passes = Passes(w);
    ASSERT_EQ(passes.size(), c.last ? 1u : 2u);
    const PassResult r = CheckPass(w, passes[0], c.last);
    EXPECT_EQ(r.verdict, c.verdict) << r.why;
    EXPECT_EQ(r.lateSeen, c.lateSeen);
    EXPECT_EQ(r.tooLate, c.tooLate);
    if (c.lateSeen) {
      EXPECT_DOUBLE_EQ(r.reactionMs, 120);
    }
  }
}

TEST(SoakCheck, APictureLeftFromTheLastPassBeforeThisPassArmsCountsForNothing) {
  // The last pass's picture shows after this pass's first key (its thread
  // was hung); the arming key takes it away, and this pass's own plan does
  // not show it: the wait that gives up is right.
  const std::vector<std::string> unseen = PassTokens(false, kMark);
  WindowRecord w = PassLog(unseen, {});
  w.events.insert(w.events.begin() + 1, {TargetEvent::Kind::kLateShown, 2, w.received[1].us});
  const std::vector<Pass> passes = Passes(w);
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].shown, nullptr);
  EXPECT_EQ(CheckPass(w, passes[0], false).verdict, Verdict::kWhole);
  ASSERT_NE(passes[0].colour, nullptr);
  EXPECT_EQ(passes[1].colour, nullptr);  // the next pass's own mark comes after its key
}

TEST(SoakCheck, TheLogGivesClicksOnTheWindowTheirPointAndReadsTheWindowsOwnLines) {
  const WindowRecord w = ReadWindowLog(7,
                                       "window 4660\n"
                                       "ready\n"
                                       "msg 100 edit 100 70 3B0001 P\n"
                                       "colour 5 71 near\n"
                                       "late in 300\n"
                                       "late shown 250\n"
                                       "msg 300 top 201 1 440048 P\n"
                                       "late hidden 310\n"
                                       "msg 320 plain 201 1 440048 P\n"
                                       "held 3\n"
                                       "late none\n");
  std::vector<std::string> tokens;
  for (const Received& r : w.received) tokens.push_back(r.token);
  EXPECT_EQ(tokens, (std::vector<std::string>{"edit KD 70", "top LD 72,68", "plain LD"}));
  EXPECT_EQ(w.heldWrites, 3);
  ASSERT_EQ(w.events.size(), 5u);
  EXPECT_EQ(w.events[0].kind, TargetEvent::Kind::kColour);
  EXPECT_EQ(w.events[0].at, 1u);
  EXPECT_EQ(w.events[0].x, 5);
  EXPECT_EQ(w.events[0].y, 71);
  EXPECT_TRUE(w.events[0].tolerated);
  EXPECT_EQ(w.events[1].inMs, 300);
  EXPECT_EQ(w.events[2].kind, TargetEvent::Kind::kLateShown);
  EXPECT_EQ(w.events[2].us, 250);
  EXPECT_EQ(w.events[3].kind, TargetEvent::Kind::kLateHidden);
  EXPECT_EQ(w.events[3].at, 2u);
  EXPECT_EQ(w.events[4].kind, TargetEvent::Kind::kLatePlan);
  EXPECT_EQ(w.events[4].inMs, -1);
}

TEST(SoakCheck, ALineTheDiskRefusesIsWrittenLaterInItsPlace) {
  std::string file;
  int refusals = 2;
  HeldLog log([&](const char* data, size_t size) -> size_t {
    if (refusals > 0) {
      --refusals;
      return 0;
    }
    const size_t taken = std::min<size_t>(size, 5);  // a disk that takes a little at a time
    file.append(data, taken);
    return taken;
  });
  EXPECT_FALSE(log.Write("msg 1"));
  EXPECT_FALSE(log.Write("msg 2"));
  EXPECT_EQ(file, "");
  EXPECT_TRUE(log.Write("msg 3"));
  EXPECT_TRUE(log.Flush());
  EXPECT_EQ(file, "msg 1\nmsg 2\nmsg 3\nheld 2\n");
}

std::vector<std::string> GrowthFailures(const std::vector<Sample>& samples, const std::vector<double>& steps) {
  std::vector<std::string> failed;
  JudgeGrowth(samples, steps, [&](const std::string& what) { failed.push_back(what.substr(0, what.find(' '))); });
  return failed;
}

// Samples every 10 s for `minutes`, each figure as `at` says.
std::vector<Sample> Samples(double minutes, const std::function<void(Sample&)>& at) {
  std::vector<Sample> samples;
  for (double t = 10; t <= minutes * 60; t += 10) {
    Sample s;
    s.seconds = t;
    s.privateMb = 100, s.handles = 500, s.threads = 89, s.windows = 68;
    at(s);
    samples.push_back(s);
  }
  return samples;
}

TEST(SoakCheck, GrowthIsJudgedAgainstItsGoalsPastTheStepsOfTheRun) {
  struct Case {
    const char* what;
    double minutes;
    std::function<void(Sample&)> at;
    std::vector<std::string> failed;
  };
  const Case cases[] = {
      {"flat", 60, [](Sample&) {}, {}},
      {"a handle every 10 minutes", 60, [](Sample& s) { s.handles += static_cast<int>(s.seconds / 600); }, {"handles"}},
      {"one handle more from 20 minutes on", 60, [](Sample& s) { s.handles += s.seconds >= 1200; }, {}},
      {"a thread less and one more where a window closed and a new one started",
       60,
       [](Sample& s) { s.threads += (s.seconds >= 1440 ? -1 : 0) + (s.seconds >= 1800 ? 1 : 0); },
       {}},
      {"the thread snapshot failed twice early on",
       10,
       [](Sample& s) { s.threads = s.seconds == 70 || s.seconds == 80 ? -1 : 89; },
       {}},
      {"private bytes +3 MB an hour", 60, [](Sample& s) { s.privateMb += 3 * s.seconds / 3600; }, {"private"}},
      {"private bytes +1 MB an hour", 60, [](Sample& s) { s.privateMb += s.seconds / 3600; }, {}},
      {"private bytes +3 MB an hour for 10 minutes: too short to tell",
       10,
       [](Sample& s) { s.privateMb += 3 * s.seconds / 3600; },
       {}},
      {"a window more and a handle a minute",
       10,
       [](Sample& s) {
         s.windows += s.seconds >= 300;
         s.handles += static_cast<int>(s.seconds / 60);
       },
       {"handles"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GrowthFailures(Samples(c.minutes, c.at), {1440, 1800}), c.failed);
  }
}

}  // namespace
}  // namespace soak

// The soak's check of one window's log: its messages cut into passes of
// the script, each pass against what the script delivers in it, given what
// the window showed in that pass (where its colour mark was, whether and
// when its late picture showed).
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "soak_logs.h"
#include "soak_script.h"

namespace soak {

// A picture that shows this little before the wait gives up may be missed:
// a look every 50 to 80 ms, and the capture's own time.
constexpr long long kTooLateUs = 500000;

inline std::string LatePoint() { return std::to_string(kLatePicture.left) + "," + std::to_string(kLatePicture.top); }

// The tokens a pass delivers, in order: every part that counts in it, the
// colour mark's point put in for "{mark}".
inline std::vector<std::string> PassTokens(bool lateSeen, const std::string& markPoint) {
  std::vector<std::string> all;
  for (const ScriptPart& part : Script()) {
    if (part.when == (lateSeen ? When::kLateUnseen : When::kLateSeen)) continue;
    for (std::string token : part.delivers) {
      const size_t at = token.find("{mark}");
      if (at != std::string::npos) token.replace(at, 6, markPoint);
      all.push_back(token);
    }
  }
  return all;
}

// One pass: its messages, received[begin, end), and what the window did in
// it. `at` of an event counts the messages before it, so an event of this
// pass has begin < at <= end.
struct Pass {
  size_t begin = 0, end = 0;
  const TargetEvent* colour = nullptr;  // where the pass's mark was
  const TargetEvent* shown = nullptr;   // the late picture showing, after this pass's arming key
};

// A window's messages cut into passes at the first token of the script.
inline std::vector<Pass> Passes(const WindowRecord& w) {
  const std::string first = Script().front().delivers.front();
  std::vector<Pass> passes;
  for (size_t i = 0; i < w.received.size(); ++i) {
    if (w.received[i].token == first || passes.empty()) {
      if (!passes.empty()) passes.back().end = i;
      passes.push_back({i, w.received.size()});
    }
  }
  for (Pass& p : passes) {
    const TargetEvent* plan = nullptr;
    for (const TargetEvent& e : w.events) {
      if (e.at <= p.begin || e.at > p.end) continue;
      if (e.kind == TargetEvent::Kind::kColour && !p.colour) p.colour = &e;
      if (e.kind == TargetEvent::Kind::kLatePlan) {
        plan = &e;
        p.shown = nullptr;
      }
      if (e.kind == TargetEvent::Kind::kLateShown && plan && !p.shown) p.shown = &e;
    }
  }
  return passes;
}

inline std::string Join(const std::vector<std::string>& tokens) {
  std::string s;
  for (const std::string& t : tokens) s += (s.empty() ? "" : ", ") + t;
  return s;
}

enum class Verdict { kWhole, kReordered, kWrong, kCutByEnd };

struct PassResult {
  Verdict verdict = Verdict::kWrong;
  bool lateSeen = false;   // the late picture found and clicked
  bool tooLate = false;    // it showed, but too shortly before the wait gave up
  bool markNear = false;   // the mark's right point lay within the tolerance
  double reactionMs = -1;  // from the late picture showing to its click
  long long shownUs = 0;   // when it showed
  std::string why;         // for a wrong pass
};

inline size_t IndexOf(const std::vector<std::string>& tokens, const std::string& token) {
  return static_cast<size_t>(std::find(tokens.begin(), tokens.end(), token) - tokens.begin());
}

// The end of the run cuts the last pass: part of a pass's messages, each at
// most as often as a pass has it, perhaps followed by the releases of what
// it held down.
inline bool IsCutPass(const std::vector<std::string>& got, const std::vector<std::vector<std::string>>& wants) {
  std::map<std::string, int> left;
  for (const std::vector<std::string>& want : wants) {
    std::map<std::string, int> counts;
    for (const std::string& t : want) ++counts[t];
    for (const auto& [t, n] : counts) left[t] = std::max(left[t], n);
  }
  for (const std::string& t : got) {
    const bool release = t.find(" KU ") != std::string::npos || t.ends_with(" LU") || t.ends_with(" RU") ||
                         t.ends_with(" MU");
    if (--left[t] < 0 && !release) return false;
  }
  return true;
}

inline PassResult CheckPass(const WindowRecord& w, const Pass& pass, bool last) {
  PassResult r;
  std::vector<std::string> got;
  for (size_t i = pass.begin; i < pass.end; ++i) got.push_back(w.received[i].token);
  const std::string mark = pass.colour ? std::to_string(pass.colour->x) + "," + std::to_string(pass.colour->y)
                                       : "(no mark)";
  r.markNear = pass.colour && pass.colour->tolerated;
  const std::vector<std::string> seen = PassTokens(true, mark), unseen = PassTokens(false, mark);
  if (got == seen) {
    // The wait clicked the picture: it must have shown before the click.
    const size_t click = pass.begin + IndexOf(seen, "top LD " + LatePoint());
    if (!pass.shown || pass.shown->at > click) {
      r.why = "the late picture was clicked before it showed";
      return r;
    }
    r.verdict = Verdict::kWhole;
    r.lateSeen = true;
    r.reactionMs = static_cast<double>(w.received[click].us - pass.shown->us) / 1000;
    r.shownUs = pass.shown->us;
    return r;
  }
  if (got == unseen) {
    // The wait gave up: the picture must not have shown in time for it.
    const size_t gaveUp = pass.begin + IndexOf(unseen, KeyPress("77").front());
    if (pass.shown && pass.shown->at <= gaveUp && w.received[gaveUp].us - pass.shown->us > kTooLateUs) {
      r.why = "the late picture showed " + std::to_string((w.received[gaveUp].us - pass.shown->us) / 1000) +
              " ms before the wait gave up, and was not clicked";
      return r;
    }
    r.verdict = Verdict::kWhole;
    r.tooLate = pass.shown && pass.shown->at <= gaveUp;
    return r;
  }
  const auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  if (sorted(got) == sorted(seen) || sorted(got) == sorted(unseen)) {
    r.verdict = Verdict::kReordered;
    r.why = "reordered: " + Join(got);
    return r;
  }
  if (last && IsCutPass(got, {seen, unseen})) {
    r.verdict = Verdict::kCutByEnd;
    return r;
  }
  r.why = Join(got);
  return r;
}

// What one window received against the script.
struct PassCheck {
  int whole = 0;
  int reordered = 0;                   // the script's messages, each once, in another order
  int wrong = 0;                       // a message missing, doubled, at the wrong place or too early
  bool lastPartial = false;            // the last pass is a part of one (cut by the end)
  std::string firstWrong;              // the first pass not whole, for the report
  std::vector<std::string> stillDown;  // keys and buttons down at the end
  int lateSeen = 0, lateUnseen = 0, tooLate = 0, markNear = 0;
  struct Reaction {
    long long shownUs;
    double ms;
  };
  std::vector<Reaction> reactions;
};

inline PassCheck CheckPasses(const WindowRecord& w) {
  PassCheck check;
  const std::vector<Pass> passes = Passes(w);
  for (size_t i = 0; i < passes.size(); ++i) {
    const PassResult r = CheckPass(w, passes[i], i + 1 == passes.size());
    switch (r.verdict) {
      case Verdict::kWhole:
        ++check.whole;
        ++(r.lateSeen ? check.lateSeen : check.lateUnseen);
        check.tooLate += r.tooLate;
        check.markNear += r.markNear;
        if (r.reactionMs >= 0) check.reactions.push_back({r.shownUs, r.reactionMs});
        break;
      case Verdict::kReordered: ++check.reordered; break;
      case Verdict::kWrong: ++check.wrong; break;
      case Verdict::kCutByEnd: check.lastPartial = true; break;
    }
    if (!r.why.empty() && check.firstWrong.empty()) check.firstWrong = "pass " + std::to_string(i + 1) + ": " + r.why;
  }
  check.stillDown = StillDown(w);
  return check;
}

}  // namespace soak

// The soak's samples and the report of them: the table, the growth per
// hour and the growth goals.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace soak {

// A figure that could not be read at a sample (the system's snapshot
// failed) is negative: it counts in no fit.
struct Sample {
  double seconds = 0;
  double privateMb = 0, workingSetMb = 0;
  double handles = 0, gdi = 0, user = 0, windows = 0, threads = 0, logRows = 0;
  double nullP99Ms = 0, nullMaxMs = 0;
};

struct Figure {
  const char* name;
  double Sample::*field;
  const char* unit;
};

constexpr Figure kFigures[] = {
    {"private bytes", &Sample::privateMb, "MB"},  {"working set", &Sample::workingSetMb, "MB"},
    {"handles", &Sample::handles, ""},            {"GDI objects", &Sample::gdi, ""},
    {"USER objects", &Sample::user, ""},          {"windows", &Sample::windows, ""},
    {"threads", &Sample::threads, ""},
    {"log rows", &Sample::logRows, ""},
};

// Growth per hour of `field` over the samples after the first minute: a
// least-squares line with a step at each of `steps` (the closed window's
// worker ends, the new window's worker starts: each changes the figures
// once), so that only steady growth counts.
inline double SlopePerHour(const std::vector<Sample>& samples, double Sample::*field, const std::vector<double>& steps) {
  // The terms: 1, t in hours, and a step for each event with samples on
  // both sides of it.
  const auto counts = [&](const Sample& smp) { return smp.seconds >= 60 && smp.*field >= 0; };
  std::vector<double> used;
  for (double at : steps) {
    int before = 0, after = 0;
    for (const Sample& smp : samples) {
      if (counts(smp)) ++(smp.seconds < at ? before : after);
    }
    if (at > 0 && before > 0 && after > 0) used.push_back(at);
  }
  const int n = 2 + static_cast<int>(used.size());
  std::vector<std::vector<double>> m(n, std::vector<double>(n + 1, 0));
  int count = 0;
  for (const Sample& smp : samples) {
    if (!counts(smp)) continue;
    ++count;
    std::vector<double> x = {1, smp.seconds / 3600};
    for (double at : used) x.push_back(smp.seconds >= at ? 1 : 0);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) m[r][c] += x[r] * x[c];
      m[r][n] += x[r] * (smp.*field);
    }
  }
  if (count < n + 1) return 0;
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    }
    if (std::fabs(m[pivot][col]) < 1e-12) return 0;
    std::swap(m[col], m[pivot]);
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      const double f = m[r][col] / m[col][col];
      for (int c = col; c <= n; ++c) m[r][c] -= f * m[col][c];
    }
  }
  return m[1][n] / m[1][1];
}

inline void PrintSamples(const std::vector<Sample>& samples, bool ui, const std::vector<double>& steps) {
  std::printf("\n%7s %9s %9s %8s %5s %5s %7s %7s %9s", "time s", "private", "working", "handles", "GDI", "USER",
              "windows", "threads", "log rows");
  if (ui) std::printf(" %9s %9s", "NULL p99", "NULL max");
  std::printf("\n");
  // Wine counts neither private bytes nor GDI and USER objects of another
  // process: there, "private" is the resident anonymous memory of the
  // Linux process and "working" its resident set, and "windows" counts the
  // process's windows (most of its USER objects).
  for (const Sample& s : samples) {
    const auto count = [](double v) { return v < 0 ? std::string("-") : std::to_string(static_cast<long long>(v)); };
    std::printf("%7.0f %6.1f MB %6.1f MB %8s %5s %5s %7s %7s %9.0f", s.seconds, s.privateMb, s.workingSetMb,
                count(s.handles).c_str(), count(s.gdi).c_str(), count(s.user).c_str(), count(s.windows).c_str(),
                count(s.threads).c_str(), s.logRows);
    if (ui) std::printf(" %6.1f ms %6.1f ms", s.nullP99Ms, s.nullMaxMs);
    std::printf("\n");
  }
  std::printf("\nGrowth after the first minute (least squares over the samples from 60 s on, with a step where a\n"
              "window closed and where the new one started):\n");
  for (const Figure& f : kFigures) {
    const double perHour = SlopePerHour(samples, f.field, steps);
    std::printf("  %-14s %+10.2f %s per hour, %+10.1f %s in 24 h\n", f.name, perHour, f.unit, perHour * 24, f.unit);
  }
  const double rows = SlopePerHour(samples, &Sample::logRows, steps);
  if (rows > 0) {
    std::printf("  private bytes per log row: %.0f bytes\n", SlopePerHour(samples, &Sample::privateMb, steps) * 1048576 / rows);
  }
}

// What may grow after the first minute. Private bytes grow with the log
// (a few bytes a row, until it holds its million rows) and nothing else
// should: at most 2 MB an hour, judged only over 20 minutes or more (a
// shorter run sees the heaps of 88 threads still settling). Handles,
// threads and windows grow not at all: the fitted line may rise by less
// than 2 over the run (one handle that stays from some moment on fits a
// rise of up to 1.5).
struct GrowthGoal {
  const char* name;
  double Sample::*field;
  double mbPerHour;  // private bytes: the goal an hour
  double rise;       // counts: the goal over the run
};
constexpr GrowthGoal kGrowthGoals[] = {
    {"private bytes", &Sample::privateMb, 2.0, 0},
    {"handles", &Sample::handles, 0, 2},
    {"threads", &Sample::threads, 0, 2},
    {"windows", &Sample::windows, 0, 2},
};
constexpr double kJudgedMinutes = 20;

// Prints each growth against its goal and calls `fail` for each over it.
inline void JudgeGrowth(const std::vector<Sample>& samples, const std::vector<double>& steps,
                        const std::function<void(const std::string&)>& fail) {
  const double spanHours = samples.empty() ? 0 : std::max(0.0, samples.back().seconds - 60) / 3600;
  std::printf("\nGrowth against its goal (after the first minute, %.1f minutes):\n", spanHours * 60);
  for (const GrowthGoal& g : kGrowthGoals) {
    const double perHour = SlopePerHour(samples, g.field, steps);
    char text[200];
    if (g.mbPerHour > 0) {
      const bool judged = spanHours * 60 >= kJudgedMinutes;
      std::snprintf(text, sizeof text, "%s %+.2f MB an hour (goal: at most %.1f MB an hour%s)", g.name, perHour,
                    g.mbPerHour, judged ? "" : "; not judged in a run under 20 minutes");
      std::printf("  %s\n", text);
      if (judged && perHour > g.mbPerHour) fail(text);
    } else {
      const double rise = perHour * spanHours;
      std::snprintf(text, sizeof text, "%s %+.2f over the run, %+.2f an hour (goal: a rise under %.0f)", g.name, rise,
                    perHour, g.rise);
      std::printf("  %s\n", text);
      if (rise >= g.rise) fail(text);
    }
  }
}

}  // namespace soak

// The soak's samples and the report of them: the table and the growth per
// hour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace soak {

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
// worker stops in a message box, the new window's worker starts: each
// changes the figures once), so that only steady growth counts.
inline double SlopePerHour(const std::vector<Sample>& samples, double Sample::*field, const std::vector<double>& steps) {
  // The terms: 1, t in hours, and a step for each event with samples on
  // both sides of it.
  std::vector<double> used;
  for (double at : steps) {
    int before = 0, after = 0;
    for (const Sample& smp : samples) {
      if (smp.seconds >= 60) ++(smp.seconds < at ? before : after);
    }
    if (at > 0 && before > 0 && after > 0) used.push_back(at);
  }
  const int n = 2 + static_cast<int>(used.size());
  std::vector<std::vector<double>> m(n, std::vector<double>(n + 1, 0));
  int count = 0;
  for (const Sample& smp : samples) {
    if (smp.seconds < 60) continue;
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
    std::printf("%7.0f %6.1f MB %6.1f MB %8.0f %5.0f %5.0f %7.0f %7.0f %9.0f", s.seconds, s.privateMb, s.workingSetMb,
                s.handles, s.gdi, s.user, s.windows, s.threads, s.logRows);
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
}  // namespace soak

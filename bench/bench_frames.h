// What the image benchmarks share: the thread's processor time, medians,
// and frames that look like a desktop program (flat panels, a toolbar, lines
// of small dark glyphs with grey edges).
#pragma once

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "automation/image/image.h"

namespace vorrel {

constexpr int kTemplateSize = 32;

// Processor time, not the wall clock: other programs share the machine,
// and a search that is preempted has not become slower.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class Run>
double MedianSeconds(int runs, Run run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double t0 = ThreadSeconds();
    run();
    times.push_back(ThreadSeconds() - t0);
  }
  return Median(times);
}

inline void Fill(Image& image, int x0, int y0, int x1, int y1, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = b, p[1] = g, p[2] = r;
    }
}

struct Scene {
  Image frame;
  int textX = 0, textY = 0;  // a piece of text near the bottom right
};

// Background (240, 240, 240) is the most common colour by far.
inline Scene UiScene(int width, int height) {
  Scene scene;
  Image& frame = scene.frame;
  frame = MakeImage(width, height);
  Fill(frame, 0, 0, width, height, 240, 240, 240);
  Fill(frame, 0, 0, width, 40, 200, 120, 40);                          // title/tool bar
  Fill(frame, 0, 40, 260, height, 250, 245, 235);                      // side panel
  Fill(frame, 300, 80, width - 40, height - 40, 255, 255, 255);        // document
  Fill(frame, width - 320, 100, width - 60, 300, 90, 200, 90);         // a coloured box
  std::mt19937 random(11);
  // Lines of "text": glyphs 7 px wide, 11 px high, strokes dark with grey
  // edges, on the panel and the document.
  for (int line = 0; 100 + line * 15 + 11 <= height - 45; ++line) {
    const int y = 100 + line * 15;
    const int x0 = line % 3 == 0 ? 12 : 320;
    const int x1 = line % 3 == 0 ? 250 : 320 + static_cast<int>(random() % static_cast<unsigned>(width - 420));
    for (int x = x0; x + 7 < x1; x += 8) {
      if (random() % 7 == 0) continue;  // a space
      for (int k = 0; k < 9; ++k) {
        const int px = x + static_cast<int>(random() % 7), py = y + static_cast<int>(random() % 11);
        Fill(frame, px, py, px + 1, py + 1, 30, 30, 30);
        Fill(frame, px + 1, py, px + 2, py + 1, 140, 140, 140);
      }
    }
    if (line % 3 != 0 && x1 - 320 > 2 * kTemplateSize) {
      scene.textX = x1 - kTemplateSize - 8;
      scene.textY = y - 10;
    }
  }
  return scene;
}

inline const Scene& SceneOfWidth(int width) {
  static const Scene large = UiScene(1920, 1080);
  static const Scene small = UiScene(640, 480);
  return width == 640 ? small : large;
}

}  // namespace vorrel

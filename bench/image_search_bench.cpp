// The pixel searches on a 1920 x 1080 frame that looks like a desktop
// program: flat panels, a toolbar, lines of small dark glyphs with grey
// edges. Every search case reports its time as a multiple of one memcpy of
// the frame (x_memcpy) and how many times faster it is than OpenCV's
// matchTemplate (TM_SQDIFF) on the same colour data (opencv_over_this), when
// OpenCV is there. Each case runs five times and reports the median and the
// fastest run, as other programs share the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "automation/pixel_scan.h"
#include "automation/pixel_search.h"
#include "automation/template_bitmap.h"

#ifdef VORREL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace vorrel {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTemplateSize = 32;

void Fill(Image& image, int x0, int y0, int x1, int y1, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = b, p[1] = g, p[2] = r;
    }
}

// Background (240, 240, 240) is the most common colour by far.
Image UiFrame() {
  Image frame = MakeImage(kWidth, kHeight);
  Fill(frame, 0, 0, kWidth, kHeight, 240, 240, 240);
  Fill(frame, 0, 0, kWidth, 40, 200, 120, 40);            // title/tool bar
  Fill(frame, 0, 40, 260, kHeight, 250, 245, 235);        // side panel
  Fill(frame, 300, 80, 1880, 1040, 255, 255, 255);        // document
  Fill(frame, 1600, 100, 1860, 300, 90, 200, 90);         // a coloured box
  std::mt19937 random(11);
  // Lines of "text": glyphs 7 px wide, 11 px high, strokes dark with grey
  // edges, on the panel and the document.
  for (int line = 0; line < 60; ++line) {
    const int y = 100 + line * 15;
    const int x0 = line % 3 == 0 ? 12 : 320;
    const int x1 = line % 3 == 0 ? 250 : 320 + static_cast<int>(random() % 1500);
    for (int x = x0; x + 7 < x1; x += 8) {
      if (random() % 7 == 0) continue;  // a space
      for (int k = 0; k < 9; ++k) {
        const int px = x + static_cast<int>(random() % 7), py = y + static_cast<int>(random() % 11);
        Fill(frame, px, py, px + 1, py + 1, 30, 30, 30);
        Fill(frame, px + 1, py, px + 2, py + 1, 140, 140, 140);
      }
    }
  }
  return frame;
}

Image Cut(const Image& from, int x, int y, int size) {
  Image part = MakeImage(size, size);
  for (int row = 0; row < size; ++row) std::copy_n(from.At(x, y + row), part.Stride(), part.At(0, row));
  return part;
}

const Image& Frame() {
  static const Image frame = UiFrame();
  return frame;
}

// An icon that is nowhere on screen.
Image AbsentIcon() {
  Image icon = MakeImage(kTemplateSize, kTemplateSize);
  for (int y = 0; y < kTemplateSize; ++y)
    for (int x = 0; x < kTemplateSize; ++x) {
      std::uint8_t* p = icon.At(x, y);
      p[0] = static_cast<std::uint8_t>(60 + x * 4), p[1] = static_cast<std::uint8_t>(180 - y * 3), p[2] = 200;
    }
  return icon;
}

// Text near the bottom-right corner: direction 0 scans almost the whole
// frame before reaching it.
Image PresentText() { return Cut(Frame(), 1400, 970, kTemplateSize); }

// Background everywhere but a small dark block: its first pixel is the most
// common colour of the frame, and its dark pixels are everywhere in text.
Image Adversarial() {
  Image t = MakeImage(kTemplateSize, kTemplateSize);
  Fill(t, 0, 0, kTemplateSize, kTemplateSize, 240, 240, 240);
  Fill(t, 15, 15, 17, 17, 30, 30, 30);
  return t;
}

// The corners of a text cut painted in one colour: point form.
Image WithTransparentCorners(Image t) {
  Fill(t, 0, 0, 4, 4, 255, 0, 255);
  Fill(t, kTemplateSize - 4, 0, kTemplateSize, 4, 255, 0, 255);
  Fill(t, 0, kTemplateSize - 4, 4, kTemplateSize, 255, 0, 255);
  Fill(t, kTemplateSize - 4, kTemplateSize - 4, kTemplateSize, kTemplateSize, 255, 0, 255);
  return t;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double MemcpySeconds() {
  static const double seconds = [] {
    std::vector<std::uint8_t> to(Frame().pixels.size());
    double best = 1e9;
    for (int i = 0; i < 30; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(to.data(), Frame().pixels.data(), to.size());
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
      best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
    }
    return best;
  }();
  return seconds;
}

#ifdef VORREL_HAVE_OPENCV
// matchTemplate's time depends on the sizes only, not on the pixels, so one
// measurement serves every case.
double OpenCvSeconds() {
  static const double seconds = [] {
    const Image pattern = AbsentIcon();
    const cv::Mat frame(kHeight, kWidth, CV_8UC3, const_cast<std::uint8_t*>(Frame().pixels.data()));
    const cv::Mat templ(pattern.height, pattern.width, CV_8UC3, const_cast<std::uint8_t*>(pattern.pixels.data()));
    cv::Mat result;
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      cv::matchTemplate(frame, templ, result, cv::TM_SQDIFF);
      best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
    }
    return best;
  }();
  return seconds;
}
#endif

template <class Search>
void Measure(benchmark::State& state, int expectedFound, Search search) {
  int found = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    found = search();
    benchmark::DoNotOptimize(found);
  }
  const double perIteration = Seconds(std::chrono::steady_clock::now() - t0) / state.iterations();
  if (found != expectedFound) state.SkipWithError("the search gave the wrong answer");
  state.counters["x_memcpy"] = perIteration / MemcpySeconds();
#ifdef VORREL_HAVE_OPENCV
  state.counters["opencv_over_this"] = OpenCvSeconds() / perIteration;
#endif
}

void Plain(benchmark::State& state, const Image& pattern, int expectedFound) {
  Measure(state, expectedFound, [&] {
    int x, y;
    return PlainSearch(Frame(), pattern, {12, 12, 12}, 0, x, y);
  });
}

// As FindImage searches: the form PrepareTemplate chooses.
void Prepared(benchmark::State& state, const Image& pattern, int direction, int expectedFound) {
  const PreparedTemplate prepared = PrepareTemplate(pattern, "000000", 0.95f, direction);
  Measure(state, expectedFound, [&] {
    int x, y;
    if (!prepared.pointForm) return PlainSearch(Frame(), pattern, {12, 12, 12}, direction, x, y);
    return PointSearch(Frame(), prepared.anchor, prepared.points, direction, x, y);
  });
}

// Five runs; the fastest is the one other programs disturbed least.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.1);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> to(Frame().pixels.size());
  for (auto _ : state) {
    std::memcpy(to.data(), Frame().pixels.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * to.size()));
}
BENCHMARK(BM_Memcpy)->Apply(Repeated);

void BM_PlainAbsent(benchmark::State& state) { Plain(state, AbsentIcon(), 0); }
BENCHMARK(BM_PlainAbsent)->Apply(Repeated);

void BM_PlainPresent(benchmark::State& state) { Plain(state, PresentText(), 1); }
BENCHMARK(BM_PlainPresent)->Apply(Repeated);

void BM_PointTransparentPresent(benchmark::State& state) {
  Prepared(state, WithTransparentCorners(PresentText()), 0, 1);
}
BENCHMARK(BM_PointTransparentPresent)->Apply(Repeated);

void BM_DirectionAbsent(benchmark::State& state) { Prepared(state, AbsentIcon(), static_cast<int>(state.range(0)), 0); }
BENCHMARK(BM_DirectionAbsent)->DenseRange(0, 3)->Apply(Repeated);

void BM_Adversarial(benchmark::State& state) { Plain(state, Adversarial(), 0); }

// White with one grey dot: the dot's colour is everywhere in the text, and
// every other pixel matches wherever the document is blank, so wrong
// candidates pass many compares unless the checks are spread out.
void BM_SparseMark(benchmark::State& state) {
  Image t = MakeImage(kTemplateSize, kTemplateSize);
  Fill(t, 0, 0, kTemplateSize, kTemplateSize, 255, 255, 255);
  Fill(t, 16, 16, 17, 17, 140, 140, 140);
  Plain(state, t, 0);
}
BENCHMARK(BM_SparseMark)->Apply(Repeated);
BENCHMARK(BM_Adversarial)->Apply(Repeated);

// The vector row matcher alone over the whole frame, per instruction set.
void BM_RowMatcher(benchmark::State& state) {
  const RowMatcher match = state.range(0) == 2 ? MatchRowAvx2 : state.range(0) == 1 ? MatchRowSse2 : MatchRowScalar;
  if (state.range(0) == 2 && !ProcessorHasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  RangeProbe probe;
  probe.low[1] = probe.low[2] = 200;
  probe.span[0] = probe.span[1] = probe.span[2] = 10;
  std::vector<std::int32_t> hits(kWidth);
  for (auto _ : state) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y) {
      probe.row = Frame().At(0, y);
      n += match(probe, probe, kWidth, hits.data());
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_RowMatcher)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorrel

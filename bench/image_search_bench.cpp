// The pixel searches on frames that look like a desktop program: flat
// panels, a toolbar, lines of small dark glyphs with grey edges. Every case
// runs on a 1920 x 1080 frame and on a 640 x 480 one: the small frame stays in
// the cache of any processor, so its figures show what the computation itself
// costs, while the large one shows how the search copes with the memory
// system of the machine that measures it.
//
// Each search reports its processor time as multiples of two baselines taken
// in the same process on the same frame: one memcpy of the frame (x_memcpy)
// and the floor, one vector pass that reads every byte of the frame once
// (x_floor); and how many times faster it is than OpenCV's matchTemplate
// (TM_SQDIFF) on the same colour data (opencv_over_this), when OpenCV is
// there. Times are the thread's processor time, not the wall clock: other
// programs share the machine, and a search that is preempted has not become
// slower. Each case runs five times; read the medians.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "automation/image/pixel_scan.h"
#include "automation/image/pixel_search.h"
#include "automation/image/template_bitmap.h"
#include "bench_frames.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#ifdef VORREL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace vorrel {
namespace {

// --- The machine, printed in the context above the table ---------------

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string CpuinfoField(const std::string& name) {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name, 0) == 0 && line.find(':') != std::string::npos) return line.substr(line.find(':') + 2);
  return "?";
}

// Cache sizes from sysfs; virtual machines often leave that out, and then
// the processor's own cache description (CPUID) says it.
std::string CacheSizes() {
  std::string out;
  for (int i = 0; i < 8; ++i) {
    const std::string dir = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(i) + "/";
    const std::string size = FirstLine(dir + "size");
    if (size.empty()) break;
    out += (out.empty() ? "" : ", ") + std::string("L") + FirstLine(dir + "level") + " " + FirstLine(dir + "type") +
           " " + size;
  }
  if (!out.empty()) return out + " (sysfs)";
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  const bool amd = b == 0x68747541;  // "Auth"enticAMD
  const unsigned leaf = amd ? 0x8000001D : 4;
  if (amd && __get_cpuid_max(0x80000000, nullptr) < leaf) return "?";
  for (unsigned sub = 0; sub < 8; ++sub) {
    __cpuid_count(leaf, sub, a, b, c, d);
    const unsigned type = a & 31;
    if (type == 0) break;
    const unsigned long long bytes = static_cast<unsigned long long>((b >> 22) + 1) * (((b >> 12) & 1023) + 1) *
                                     ((b & 4095) + 1) * (static_cast<unsigned long long>(c) + 1);
    const char* kind = type == 1 ? "Data" : type == 2 ? "Instruction" : "Unified";
    out += (out.empty() ? "" : ", ") + std::string("L") + std::to_string((a >> 5) & 7) + " " + kind + " " +
           std::to_string(bytes / 1024) + "K";
  }
  if (!out.empty()) return out + " (CPUID)";
  // The older AMD leaves: L1 data and instruction, L2, L3 (in 512K units).
  if (amd && __get_cpuid_max(0x80000000, nullptr) >= 0x80000006) {
    __cpuid(0x80000005, a, b, c, d);
    out = "L1 Data " + std::to_string(c >> 24) + "K, L1 Instruction " + std::to_string(d >> 24) + "K";
    __cpuid(0x80000006, a, b, c, d);
    out += ", L2 Unified " + std::to_string(c >> 16) + "K, L3 Unified " + std::to_string((d >> 18) * 512) + "K";
    return out + " (CPUID)";
  }
  return "?";
#else
  return "?";
#endif
}

const bool kContextAdded = [] {
  benchmark::AddCustomContext("processor", CpuinfoField("model name"));
  benchmark::AddCustomContext("caches", CacheSizes());
  benchmark::AddCustomContext("vector_scan", ProcessorHasAvx2() ? "AVX2" : "SSE2");
  return true;
}();

// --- Templates -----------------------------------------------------------

Image Cut(const Image& from, int x, int y, int size) {
  Image part = MakeImage(size, size);
  for (int row = 0; row < size; ++row) std::copy_n(from.At(x, y + row), part.Stride(), part.At(0, row));
  return part;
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
Image PresentText(const Scene& scene) { return Cut(scene.frame, scene.textX, scene.textY, kTemplateSize); }

// Background everywhere but a small dark block: its first pixel is the most
// common colour of the frame, and its dark pixels are everywhere in text.
Image Adversarial() {
  Image t = MakeImage(kTemplateSize, kTemplateSize);
  Fill(t, 0, 0, kTemplateSize, kTemplateSize, 240, 240, 240);
  Fill(t, 15, 15, 17, 17, 30, 30, 30);
  return t;
}

// White with one grey dot: the dot's colour is everywhere in the text, and
// every other pixel matches wherever the document is blank, so wrong
// candidates pass many compares unless the checks are spread out.
Image SparseMark() {
  Image t = MakeImage(kTemplateSize, kTemplateSize);
  Fill(t, 0, 0, kTemplateSize, kTemplateSize, 255, 255, 255);
  Fill(t, 16, 16, 17, 17, 140, 140, 140);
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

// --- Baselines -----------------------------------------------------------

void CopyFrame(const Image& frame, std::vector<std::uint8_t>& to) {
  std::memcpy(to.data(), frame.pixels.data(), to.size());
  benchmark::DoNotOptimize(to.data());
  benchmark::ClobberMemory();
}

#if defined(__x86_64__) || defined(__i386__)
// The floor: every byte of the frame loaded once into vector registers and
// folded together, so no load can be left out, and nothing else done.
__attribute__((target("avx2"))) std::uint32_t ReadEveryByteAvx2(const std::uint8_t* p, std::size_t size) {
  __m256i a = _mm256_setzero_si256(), b = a, c = a, d = a;
  std::size_t i = 0;
  for (; i + 128 <= size; i += 128) {
    a = _mm256_or_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
    b = _mm256_or_si256(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32)));
    c = _mm256_or_si256(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 64)));
    d = _mm256_or_si256(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 96)));
  }
  std::uint32_t folded = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d))));
  for (; i < size; ++i) folded |= p[i];
  return folded;
}

__attribute__((target("sse2"))) std::uint32_t ReadEveryByteSse2(const std::uint8_t* p, std::size_t size) {
  __m128i a = _mm_setzero_si128(), b = a, c = a, d = a;
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    a = _mm_or_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
    b = _mm_or_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16)));
    c = _mm_or_si128(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32)));
    d = _mm_or_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48)));
  }
  std::uint32_t folded =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))));
  for (; i < size; ++i) folded |= p[i];
  return folded;
}

std::uint32_t ReadEveryByte(const Image& frame) {
  return ProcessorHasAvx2() ? ReadEveryByteAvx2(frame.pixels.data(), frame.pixels.size())
                            : ReadEveryByteSse2(frame.pixels.data(), frame.pixels.size());
}
#else
std::uint32_t ReadEveryByte(const Image& frame) {
  std::uint32_t folded = 0;
  for (std::uint8_t b : frame.pixels) folded |= b;
  return folded;
}
#endif

struct Baselines {
  double memcpy = 0;
  double floor = 0;
#ifdef VORREL_HAVE_OPENCV
  double opencv = 0;
#endif
};

// Measured once per frame, interleaved so that a burst of load elsewhere
// touches both alike.
Baselines MeasureBaselines(const Image& frame) {
  Baselines b;
  std::vector<std::uint8_t> to(frame.pixels.size());
  CopyFrame(frame, to);
  std::vector<double> copies, floors;
  for (int i = 0; i < 41; ++i) {
    copies.push_back(MedianSeconds(1, [&] { CopyFrame(frame, to); }));
    floors.push_back(MedianSeconds(1, [&] { benchmark::DoNotOptimize(ReadEveryByte(frame)); }));
  }
  b.memcpy = Median(copies);
  b.floor = Median(floors);
#ifdef VORREL_HAVE_OPENCV
  // matchTemplate's time depends on the sizes only, not on the pixels.
  const Image pattern = AbsentIcon();
  const cv::Mat source(frame.height, frame.width, CV_8UC3, const_cast<std::uint8_t*>(frame.pixels.data()));
  const cv::Mat templ(pattern.height, pattern.width, CV_8UC3, const_cast<std::uint8_t*>(pattern.pixels.data()));
  cv::Mat result;
  b.opencv = MedianSeconds(5, [&] { cv::matchTemplate(source, templ, result, cv::TM_SQDIFF); });
#endif
  return b;
}

const Baselines& BaselinesOfWidth(int width) {
  static const Baselines large = MeasureBaselines(SceneOfWidth(1920).frame);
  static const Baselines small = MeasureBaselines(SceneOfWidth(640).frame);
  return width == 640 ? small : large;
}

// --- Cases ---------------------------------------------------------------

template <class Search>
void Measure(benchmark::State& state, int expectedFound, Search search) {
  const Baselines& baselines = BaselinesOfWidth(static_cast<int>(state.range(0)));
  int found = 0;
  const double t0 = ThreadSeconds();
  for (auto _ : state) {
    found = search();
    benchmark::DoNotOptimize(found);
  }
  const double perIteration = (ThreadSeconds() - t0) / static_cast<double>(state.iterations());
  if (found != expectedFound) state.SkipWithError("the search gave the wrong answer");
  state.counters["x_memcpy"] = perIteration / baselines.memcpy;
  state.counters["x_floor"] = perIteration / baselines.floor;
#ifdef VORREL_HAVE_OPENCV
  state.counters["opencv_over_this"] = baselines.opencv / perIteration;
#endif
}

const Image& FrameOf(const benchmark::State& state) { return SceneOfWidth(static_cast<int>(state.range(0))).frame; }

void Plain(benchmark::State& state, const Image& pattern, int expectedFound) {
  const Image& frame = FrameOf(state);
  Measure(state, expectedFound, [&] {
    int x, y;
    return PlainSearch(frame, pattern, {12, 12, 12}, 0, x, y);
  });
}

// As FindImage searches: the form PrepareTemplate chooses.
void Prepared(benchmark::State& state, const Image& pattern, int direction, int expectedFound) {
  const Image& frame = FrameOf(state);
  const PreparedTemplate prepared = PrepareTemplate(pattern, "000000", 0.95f, direction);
  Measure(state, expectedFound, [&] {
    int x, y;
    if (!prepared.pointForm) return PlainSearch(frame, pattern, {12, 12, 12}, direction, x, y);
    return PointSearch(frame, prepared.anchor, prepared.points, direction, x, y);
  });
}

// Five runs on each frame; the fastest is the one other programs disturbed
// least, the median the one to compare.
void Repeated(benchmark::internal::Benchmark* b) {
  b->ArgName("width")->Arg(1920)->Arg(640);
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.1);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_Memcpy(benchmark::State& state) {
  const Image& frame = FrameOf(state);
  std::vector<std::uint8_t> to(frame.pixels.size());
  for (auto _ : state) CopyFrame(frame, to);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * to.size()));
}
BENCHMARK(BM_Memcpy)->Apply(Repeated);

void BM_Floor(benchmark::State& state) {
  const Image& frame = FrameOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryByte(frame));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.pixels.size()));
}
BENCHMARK(BM_Floor)->Apply(Repeated);

void BM_PlainAbsent(benchmark::State& state) { Plain(state, AbsentIcon(), 0); }
BENCHMARK(BM_PlainAbsent)->Apply(Repeated);

void BM_PlainPresent(benchmark::State& state) { Plain(state, PresentText(SceneOfWidth(static_cast<int>(state.range(0)))), 1); }
BENCHMARK(BM_PlainPresent)->Apply(Repeated);

void BM_PointTransparentPresent(benchmark::State& state) {
  Prepared(state, WithTransparentCorners(PresentText(SceneOfWidth(static_cast<int>(state.range(0))))), 0, 1);
}
BENCHMARK(BM_PointTransparentPresent)->Apply(Repeated);

template <int direction>
void BM_DirectionAbsent(benchmark::State& state) {
  Prepared(state, AbsentIcon(), direction, 0);
}
BENCHMARK_TEMPLATE(BM_DirectionAbsent, 0)->Apply(Repeated);
BENCHMARK_TEMPLATE(BM_DirectionAbsent, 1)->Apply(Repeated);
BENCHMARK_TEMPLATE(BM_DirectionAbsent, 2)->Apply(Repeated);
BENCHMARK_TEMPLATE(BM_DirectionAbsent, 3)->Apply(Repeated);

void BM_SparseMark(benchmark::State& state) { Plain(state, SparseMark(), 0); }
BENCHMARK(BM_SparseMark)->Apply(Repeated);

void BM_Adversarial(benchmark::State& state) { Plain(state, Adversarial(), 0); }
BENCHMARK(BM_Adversarial)->Apply(Repeated);

// One look of a find-image's time-out: a window of 120 x 100 client pixels
// (and one of 640 x 480) searched in place (4 bytes a pixel), a template of
// 32 x 32 (of 100 x 100) cut from the frame with its colours turned over,
// so absent. Argument 1: the template prepared at every look (PlainSearch),
// as before a call kept it prepared; 1: prepared once (SearchPrepared).
void BM_LookOfATimeOut(benchmark::State& state) {
  const bool small = state.range(0) == 120;
  const Scene scene = UiScene(small ? 120 : 640, small ? 100 : 480);
  const int side = small ? 32 : 100;
  Image absent = MakeImage(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      for (int c = 0; c < 3; ++c) absent.At(x, y)[c] = static_cast<std::uint8_t>(255 - scene.frame.At(x, y)[c]);
  std::vector<std::uint8_t> bytes(scene.frame.pixels.size() / 3 * 4);
  for (std::size_t i = 0; i * 3 < scene.frame.pixels.size(); ++i)
    std::copy_n(&scene.frame.pixels[i * 3], 3, &bytes[i * 4]);
  const PixelView frame{bytes.data(), scene.frame.width, scene.frame.height, std::ptrdiff_t{scene.frame.width} * 4, 4};
  const SearchPattern once = PreparePlainPattern(absent, {12, 12, 12});
  int found = 0;
  for (auto _ : state) {
    int x, y;
    found += state.range(1) ? SearchPrepared(frame, once, 0, x, y) : PlainSearch(frame, absent, {12, 12, 12}, 0, x, y);
  }
  if (found != 0) state.SkipWithError("the search gave the wrong answer");
}
BENCHMARK(BM_LookOfATimeOut)
    ->ArgNames({"width", "prepared_once"})
    ->Args({120, 0})
    ->Args({120, 1})
    ->Args({640, 0})
    ->Args({640, 1})
    ->Unit(benchmark::kMicrosecond);

// The vector row matcher alone over the whole frame, per instruction set.
void BM_RowMatcher(benchmark::State& state) {
  const RowMatcher match = state.range(0) == 2 ? MatchRowAvx2 : state.range(0) == 1 ? MatchRowSse2 : MatchRowScalar;
  if (state.range(0) == 2 && !ProcessorHasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  RangeProbe probe;
  const std::uint8_t low[3] = {0, 200, 200}, span[3] = {10, 10, 10};
  probe.SetRange(low, span);
  const Image& frame = SceneOfWidth(1920).frame;
  std::vector<std::int32_t> hits(frame.width);
  const ColumnRun row{0, frame.width - 1};
  for (auto _ : state) {
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
      probe.row = frame.At(0, y);
      n += match(probe, probe, &row, 1, hits.data());
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_RowMatcher)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorrel

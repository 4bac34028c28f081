// The search of a find-colour line: a 5-point pattern over a 1920 x 1080
// frame like a desktop program's (bench_frames.h), the whole frame as the
// rectangle. The pattern is a red badge with a white, a dark and a light
// mark: absent, and present once in the middle of the frame; and a pattern
// of the text's own colours in an arrangement the text never has (every
// colour common, so that nothing is passed over cheaply).
//
// The frame's pixels are searched as a line searches them: 4 bytes each,
// as the capture leaves them, and 3 as an Image holds them. Each case gives
// its processor time as a multiple of a memcpy of those bytes (x_memcpy), and
// how many times slower a plain scalar loop doing the same search is
// (scalar_over_this), both measured in the same process on the same pixels;
// BM_ColourScalar gives the loop's own multiple of the memcpy, and
// memcpy_us the memcpy's time.
// Each case runs five times; read the medians.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "automation/image/colour_pattern.h"
#include "automation/image/colour_search.h"
#include "bench_frames.h"

namespace vorrel {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr Rect kWholeWindow{0, 0, 9999, 9999};

const char* const kBadge = "C81E1E-101010|3:0:FFFFFF|0:3:1E1E1E-080808|3:3:FAFAFA-050505|-2:1:C81E1E";
// A diagonal stroke of the text's dark colour, five pixels long: the text
// is full of that colour but has no such stroke.
const char* const kTextColours = "1E1E1E|1:1:1E1E1E|2:2:1E1E1E|3:3:1E1E1E|4:4:1E1E1E";

ColourPattern Parsed(const char* text) {
  std::string error;
  std::optional<ColourPattern> pattern = ParseColourPattern(text, error);
  if (!pattern) std::abort();
  return *pattern;
}

// The scene, with the badge in the middle or without it.
Image Frame(bool withBadge) {
  Image frame = UiScene(kWidth, kHeight).frame;
  if (!withBadge) return frame;
  const int x = kWidth / 2, y = kHeight / 2;
  Fill(frame, x - 3, y - 1, x + 5, y + 5, 0x1E, 0x1E, 0xC8);  // bytes blue, green, red
  for (const ColourPoint& p : Parsed(kBadge).points)
    Fill(frame, x + p.dx, y + p.dy, x + p.dx + 1, y + p.dy + 1, p.colour.blue, p.colour.green, p.colour.red);
  return frame;
}

// The pixels in `pixelBytes` (3 or 4) bytes each, rows packed.
struct Pixels {
  std::vector<std::uint8_t> bytes;
  PixelView view;
};

Pixels InBytes(const Image& image, int pixelBytes) {
  Pixels p;
  p.bytes.assign(static_cast<std::size_t>(image.width) * image.height * pixelBytes, 0xFF);
  for (std::size_t i = 0, j = 0; i < image.pixels.size(); i += 3, j += pixelBytes)
    std::memcpy(p.bytes.data() + j, image.pixels.data() + i, 3);
  p.view = {p.bytes.data(), image.width, image.height, std::ptrdiff_t{image.width} * pixelBytes, pixelBytes};
  return p;
}

// The plain loop: every position whose points all lie in the frame, row by
// row, each point's channels compared with its range until one differs.
std::optional<Point> ScalarSearch(const PixelView& frame, const ColourPattern& pattern) {
  struct Compared {
    std::ptrdiff_t offset;
    std::uint8_t low[3], high[3];  // blue, green, red
  };
  std::vector<Compared> compared;
  int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
  for (const ColourPoint& p : pattern.points) {
    const int colour[3] = {p.colour.blue, p.colour.green, p.colour.red};
    const int tolerance[3] = {p.tolerance.blue, p.tolerance.green, p.tolerance.red};
    Compared c{p.dy * frame.stride + std::ptrdiff_t{p.dx} * frame.pixelBytes, {}, {}};
    for (int k = 0; k < 3; ++k) {
      c.low[k] = static_cast<std::uint8_t>(std::max(0, colour[k] - tolerance[k]));
      c.high[k] = static_cast<std::uint8_t>(std::min(255, colour[k] + tolerance[k]));
    }
    compared.push_back(c);
    minDx = std::min(minDx, p.dx), maxDx = std::max(maxDx, p.dx);
    minDy = std::min(minDy, p.dy), maxDy = std::max(maxDy, p.dy);
  }
  for (int y = -minDy; y < frame.height - maxDy; ++y)
    for (int x = -minDx; x < frame.width - maxDx; ++x) {
      const std::uint8_t* at = frame.At(x, y);
      bool all = true;
      for (const Compared& c : compared) {
        const std::uint8_t* v = at + c.offset;
        if (v[0] < c.low[0] || v[0] > c.high[0] || v[1] < c.low[1] || v[1] > c.high[1] || v[2] < c.low[2] ||
            v[2] > c.high[2]) {
          all = false;
          break;
        }
      }
      if (all) return Point{x, y};
    }
  return std::nullopt;
}

struct Case {
  const char* pattern;
  bool withBadge;
  std::optional<Point> expected;
};

const Case kCases[] = {
    {kBadge, false, std::nullopt},
    {kBadge, true, Point{kWidth / 2, kHeight / 2}},
    {kTextColours, false, std::nullopt},
};

// The frames, made once per pixel size.
const Pixels& PixelsOf(bool withBadge, int pixelBytes) {
  static const Image plain = Frame(false), badge = Frame(true);
  static const Pixels made[2][2] = {{InBytes(plain, 3), InBytes(plain, 4)}, {InBytes(badge, 3), InBytes(badge, 4)}};
  return made[withBadge][pixelBytes == 4];
}

double MemcpySeconds(int pixelBytes) {
  static double seconds[2] = {};
  double& s = seconds[pixelBytes == 4];
  if (s == 0) {
    const Pixels& from = PixelsOf(false, pixelBytes);
    std::vector<std::uint8_t> to(from.bytes.size());
    s = MedianSeconds(41, [&] {
      std::memcpy(to.data(), from.bytes.data(), to.size());
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    });
  }
  return s;
}

template <class Search>
void Measure(benchmark::State& state, Search search) {
  const int pixelBytes = static_cast<int>(state.range(0));
  const Case& c = kCases[state.range(1)];
  const PixelView& frame = PixelsOf(c.withBadge, pixelBytes).view;
  const ColourPattern pattern = Parsed(c.pattern);
  const double scalar = MedianSeconds(5, [&] { benchmark::DoNotOptimize(ScalarSearch(frame, pattern)); });
  std::optional<Point> found;
  const double t0 = ThreadSeconds();
  for (auto _ : state) {
    found = search(frame, pattern);
    benchmark::DoNotOptimize(found);
  }
  const double perIteration = (ThreadSeconds() - t0) / static_cast<double>(state.iterations());
  if (found != c.expected || ScalarSearch(frame, pattern) != c.expected)
    state.SkipWithError("a search gave the wrong answer");
  state.counters["memcpy_us"] = MemcpySeconds(pixelBytes) * 1e6;
  state.counters["x_memcpy"] = perIteration / MemcpySeconds(pixelBytes);
  state.counters["scalar_over_this"] = scalar / perIteration;
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"pixel_bytes", "case"});
  for (int bytes : {4, 3})
    for (int c = 0; c < static_cast<int>(std::size(kCases)); ++c) b->Args({bytes, c});
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(0.1);
}

// Case 0: the badge absent; 1: present in the middle; 2: the text's
// colours, absent.
void BM_ColourSearch(benchmark::State& state) {
  // Prepared once, as a line prepares its pattern.
  std::optional<PreparedColourPattern> prepared;
  Measure(state, [&](const PixelView& frame, const ColourPattern& pattern) {
    if (!prepared) prepared = PrepareColourPattern(pattern);
    return FindColourPattern(frame, kWholeWindow, *prepared);
  });
}
BENCHMARK(BM_ColourSearch)->Apply(Cases);

void BM_ColourScalar(benchmark::State& state) { Measure(state, ScalarSearch); }
BENCHMARK(BM_ColourScalar)->Apply(Cases);

}  // namespace
}  // namespace vorrel

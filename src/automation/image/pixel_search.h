// The two pixel searches of our plug-in library: find a template in a
// captured Image, either every template pixel within a tolerance (plain
// form) or a list of pixels with their own colour ranges at offsets from an
// anchor pixel (point form).
//
// Scan order. A candidate is a position of the template (plain form: its
// top-left pixel; point form: its anchor pixel) at which every compared pixel
// lies inside the frame; matches reaching out of the frame are never
// reported, but the uncompared (transparent) pixels of a point-form template
// may overhang the edge. Candidates are visited row by row, starting with the
// row at the starting corner's edge, and within each row from the starting
// corner's side:
//   direction 0: rows top to bottom, each row left to right
//   direction 1: rows bottom to top, each row left to right
//   direction 2: rows top to bottom, each row right to left
//   direction 3: rows bottom to top, each row right to left
// The first matching candidate is reported. Every implementation (scalar,
// SSE2, AVX2, the reference in the tests) keeps this order exactly, so the
// reported position never depends on the processor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "automation/image/image.h"

namespace vorrel {

// Per-channel tolerances, as ColourTolerances computes them.
struct Tolerances {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Tolerances&, const Tolerances&) = default;
};

// Inclusive per-channel bounds, in the pixel byte order blue, green, red.
struct ChannelRange {
  std::uint8_t low[3] = {0, 0, 0};
  std::uint8_t high[3] = {0, 0, 0};
  friend bool operator==(const ChannelRange&, const ChannelRange&) = default;
};

// One compared pixel of a point-form template other than the anchor.
struct SearchPoint {
  std::int32_t dx = 0;  // column - anchor column
  std::int32_t dy = 0;  // row - anchor row
  ChannelRange range;
  friend bool operator==(const SearchPoint&, const SearchPoint&) = default;
};

// The range of a template pixel (blue, green, red bytes) widened by the
// tolerances and clamped to 0..255. A negative tolerance gives a range that
// nothing matches.
ChannelRange RangeAround(const std::uint8_t* bgr, Tolerances tolerances);

// Plain form: 1 when found, (x, y) then the template's top-left pixel in
// `frame`; 0 otherwise, (x, y) untouched. An empty template is never found.
int PlainSearch(const Image& frame, const Image& pattern, Tolerances tolerances, int direction, int& x, int& y);

// Point form: 1 when found, (x, y) then the anchor pixel's position in
// `frame`; 0 otherwise, (x, y) untouched.
int PointSearch(const Image& frame, const ChannelRange& anchor, std::span<const SearchPoint> points, int direction,
                int& x, int& y);

// Both in pixels where they lie (a capture surface's 4-byte pixels, or an
// Image's): the same results for the same pixels.
int PlainSearch(const PixelView& frame, const Image& pattern, Tolerances tolerances, int direction, int& x, int& y);
int PointSearch(const PixelView& frame, const ChannelRange& anchor, std::span<const SearchPoint> points,
                int direction, int& x, int& y);

// A template made ready for the searches above once, for every frame it is
// then searched in: its compared pixels with their ranges, its distinct
// colours and the block and colours of its lattice. The searches above
// make one for each call; a caller that searches one template in frame
// after frame (a find-image's time-out, a line run again) makes it once.
// Copies share what they hold.
class SearchPattern {
 public:
  // Nothing is ever found: an empty template, a negative tolerance, ranges
  // that nothing lies in or that exclude each other.
  bool Never() const { return prepared_ == nullptr; }
  // The memory it holds.
  std::size_t Bytes() const;

  struct Prepared;

 private:
  friend SearchPattern PreparePlainPattern(const Image& pattern, Tolerances tolerances);
  friend SearchPattern PreparePointPattern(const ChannelRange& anchor, std::span<const SearchPoint> points);
  friend int SearchPrepared(const PixelView& frame, const SearchPattern& pattern, int direction, int& x, int& y);
  std::shared_ptr<const Prepared> prepared_;
};

SearchPattern PreparePlainPattern(const Image& pattern, Tolerances tolerances);
SearchPattern PreparePointPattern(const ChannelRange& anchor, std::span<const SearchPoint> points);

// The search of PlainSearch or PointSearch, whichever prepared `pattern`,
// with the same results for the same frame.
int SearchPrepared(const PixelView& frame, const SearchPattern& pattern, int direction, int& x, int& y);

}  // namespace vorrel

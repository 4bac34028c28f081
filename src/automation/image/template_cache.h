// Template bitmaps kept between find-image calls of one automation object.
// A time-out loop repeats its call every 50 to 80 ms and a run repeats its
// lines, so decoding and preparing the same file again each time is wasted
// work. An entry serves as long as its file keeps the size and last write
// time it had when it was read; the caller looks at the file on every call,
// so a changed file is read again and a deleted one is not found.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/image/image.h"
#include "automation/image/pixel_search.h"
#include "automation/image/template_bitmap.h"
#include "base/file_io.h"

namespace vorrel {

// One file read, decoded and prepared for a search.
struct LoadedTemplate {
  // The size the decoder was allowed (the capture of the call that read
  // it): a picture larger than that was never decoded and `image` and
  // `size` stay empty, as they do for bytes that hold no picture.
  ImageSize decodedWithin;
  ImageSize size;               // the decoded picture's size
  Image image;                  // plain form only, until `pattern` holds it
  PreparedTemplate prepared;    // its form and anchor; the points only until `pattern` holds them
  SearchPattern pattern;        // ready for the search of every capture

  // The heap memory it holds.
  std::size_t Bytes() const;
};

// What a prepared template depends on besides the file.
struct TemplateKey {
  std::string path;
  Tolerances tolerances;
  // Direction 0 searches a template without transparent corners in plain
  // form; the others always in point form, the same points for each.
  bool directionZero = true;
  friend bool operator==(const TemplateKey&, const TemplateKey&) = default;
};

class TemplateCache {
 public:
  // A file of 100 x 100 pixels in point form takes about 200 KB; every
  // target window has a cache of its own, up to 88 in one process.
  static constexpr std::size_t kMaxEntries = 16;
  static constexpr std::size_t kMaxBytes = std::size_t{4} << 20;

  explicit TemplateCache(std::size_t maxEntries = kMaxEntries, std::size_t maxBytes = kMaxBytes);

  // The template kept for `key` when its file still has `stamp` and the
  // kept decoding answers for a capture of `frame` (a template that was
  // too large for an earlier, smaller capture is decoded again); null
  // otherwise. A hit becomes the most recently used entry.
  std::shared_ptr<const LoadedTemplate> Find(const TemplateKey& key, const FileStamp& stamp, ImageSize frame);

  // Keeps `loaded`, replacing an entry of the same key, and drops the
  // least recently used entries until both bounds hold. A template larger
  // than the whole budget is not kept.
  void Store(TemplateKey key, const FileStamp& stamp, std::shared_ptr<const LoadedTemplate> loaded);

  // Drops every entry of the file (it can no longer be looked at).
  void Forget(std::string_view path);

  std::size_t Entries() const { return entries_.size(); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    TemplateKey key;
    FileStamp stamp;
    std::shared_ptr<const LoadedTemplate> loaded;
    std::size_t bytes = 0;
  };

  void Erase(std::size_t index);

  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::vector<Entry> entries_;  // most recently used first; a few, so a linear look is enough
};

}  // namespace vorrel

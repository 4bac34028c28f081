#include "automation/image/template_cache.h"

#include <algorithm>
#include <utility>

namespace vorrel {

std::size_t LoadedTemplate::Bytes() const {
  return image.pixels.capacity() + prepared.points.capacity() * sizeof(SearchPoint) + pattern.Bytes();
}

TemplateCache::TemplateCache(std::size_t maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

std::shared_ptr<const LoadedTemplate> TemplateCache::Find(const TemplateKey& key, const FileStamp& stamp,
                                                          ImageSize frame) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!(entries_[i].key == key)) continue;
    const LoadedTemplate& loaded = *entries_[i].loaded;
    // Nothing decoded within a smaller capture says nothing about a larger
    // one: the picture may fit there.
    const bool decoded = loaded.size.width > 0 && loaded.size.height > 0;
    const bool answers =
        decoded || (frame.width <= loaded.decodedWithin.width && frame.height <= loaded.decodedWithin.height);
    if (!(entries_[i].stamp == stamp) || !answers) {
      Erase(i);
      return nullptr;
    }
    std::rotate(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(i),
                entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    return entries_.front().loaded;
  }
  return nullptr;
}

void TemplateCache::Store(TemplateKey key, const FileStamp& stamp, std::shared_ptr<const LoadedTemplate> loaded) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key == key) {
      Erase(i);
      break;
    }
  }
  const std::size_t bytes = loaded->Bytes() + key.path.capacity();
  if (bytes > maxBytes_ || maxEntries_ == 0) return;
  while (!entries_.empty() && (entries_.size() >= maxEntries_ || bytes_ + bytes > maxBytes_)) {
    Erase(entries_.size() - 1);
  }
  entries_.insert(entries_.begin(), Entry{std::move(key), stamp, std::move(loaded), bytes});
  bytes_ += bytes;
}

void TemplateCache::Forget(std::string_view path) {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].key.path == path) Erase(i);
  }
}

void TemplateCache::Erase(std::size_t index) {
  bytes_ -= entries_[index].bytes;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace vorrel

// Template files come from anywhere the user points: whatever the bytes,
// decoding must end cleanly, and what it returns must be a whole Image that
// survives writing and reading again. Small results are also prepared and
// searched in themselves, where they must be found (the plain form, being
// as large as the frame, at the origin).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "automation/image/bitmap_file.h"
#include "automation/image/pixel_search.h"
#include "automation/image/template_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorrel;
  const std::span<const std::uint8_t> bytes(data, size);
  const Image image = DecodeTemplate(bytes, nullptr);
  if (image.Empty()) return 0;
  if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3) std::abort();
  const std::optional<Image> again = ReadBitmap24(WriteBitmap24(image));
  if (!again || again->pixels != image.pixels) std::abort();

  if (image.pixels.size() > 4096) return 0;
  for (int direction = 0; direction < 4; ++direction) {
    const PreparedTemplate prepared = PrepareTemplate(image, "000000", 1.0f, direction);
    int x = -1, y = -1;
    const int found = prepared.pointForm
                          ? PointSearch(image, prepared.anchor, prepared.points, direction, x, y)
                          : PlainSearch(image, image, {0, 0, 0}, direction, x, y);
    if (found != 1 || (!prepared.pointForm && (x != 0 || y != 0))) std::abort();
  }
  return 0;
}

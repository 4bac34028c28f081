// The size a PNG, JPEG, GIF or BMP file declares, read from its header alone. The
// system's decoder decodes a whole picture before its size can be asked: a
// small file declaring a huge picture (16384 x 16384 in 800 KB) would cost
// seconds and hundreds of megabytes for a template that can never match.
// Reading the size first lets such a template be refused at once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "automation/image/image.h"

namespace vorrel {

// PNG: the IHDR chunk. JPEG: the first start-of-frame segment. GIF: the
// first image's descriptor (the picture a decoder hands back as frame 0).
// BMP of any depth: the information header.
// nullopt for other formats and for headers cut short or malformed.
std::optional<ImageSize> DeclaredImageSize(std::span<const std::uint8_t> bytes);

}  // namespace vorrel

#include "engine/diagnosis_templates.h"

#include <cstdint>
#include <optional>
#include <span>

#include "automation/image/bitmap_file.h"
#include "automation/image/find_image.h"
#include "automation/image/image_header.h"
#include "automation/image/template_bitmap.h"
#include "base/file_io.h"

namespace vorrel {

std::vector<TemplateFile> TemplateFiles(const std::string& writtenPaths, const WindowValues& values) {
  std::vector<TemplateFile> files;
  for (const std::string& piece : SplitTemplatePaths(writtenPaths)) {
    for (std::string& filled : SplitTemplatePaths(FillValues(piece, values))) {
      if (filled.empty() || files.size() >= kMaxTemplatePaths) continue;
      files.push_back({piece, std::move(filled)});
    }
  }
  return files;
}

TemplateCheck CheckTemplate(const std::string& path, ImageSize frame, GraphicsPort& graphics) {
  TemplateCheck check;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, check.reason)) {
    check.problem = TemplateProblem::kUnreadable;
    return check;
  }
  const std::span<const std::uint8_t> data(bytes);
  const std::optional<ImageSize> declared = IsBitmap24(data) ? BitmapSize(data) : DeclaredImageSize(data);
  if (declared && (declared->width > frame.width || declared->height > frame.height)) {
    check.problem = TemplateProblem::kTooLarge;
    check.size = *declared;
    return check;
  }
  const Image image = DecodeTemplate(
      data, [&graphics](std::span<const std::uint8_t> b, ImageSize largest) { return graphics.Decode(b, largest); },
      frame);
  if (image.Empty()) {
    check.problem = TemplateProblem::kUndecodable;
    check.sizeKnown = declared.has_value();
  }
  return check;
}

}  // namespace vorrel

#include "cli/findimage_command.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "automation/image/find_image.h"
#include "automation/image/template_bitmap.h"
#include "base/file_io.h"
#include "cli/option_values.h"

namespace vorrel {
namespace {

bool ReadWholeReal(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return *end == '\0';
}

bool IsSixHexDigits(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Why a template that was read could never be found: it is larger than the
// client area, or it does not decode. Empty for a real miss (and for files
// that cannot be read, or a window that was not captured: the search has
// said so already).
std::string TemplateProblem(const std::string& path, GraphicsPort& graphics, WindowHandle window) {
  std::string bytes, error;
  if (!ReadWholeFile(path, bytes, error)) return {};
  ClientView view;
  if (!graphics.DescribeClient(window, view) || view.minimised) return {};
  const auto larger = [&](ImageSize size) {
    return "template " + path + " is " + std::to_string(size.width) + "×" + std::to_string(size.height) +
           ", larger than the window's client area " + std::to_string(view.width) + "×" +
           std::to_string(view.height);
  };
  const auto fits = [&](ImageSize size) { return size.width <= view.width && size.height <= view.height; };
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // From the header, as the search refused it: decoding a picture of
  // 16384 x 16384 only to learn its size took seconds.
  const std::optional<ImageSize> declared = DeclaredTemplateSize(data);
  if (declared && !fits(*declared)) return larger(*declared);
  // What remains is at most the client area's size, or of a format whose
  // header is not read here.
  const Image image = DecodeTemplate(data, [&graphics](std::span<const std::uint8_t> b, ImageSize largest) {
    return graphics.Decode(b, largest);
  });
  if (image.Empty()) return "cannot decode " + path + " (not an image format this system reads)";
  if (!fits({image.width, image.height})) return larger({image.width, image.height});
  return {};
}

}  // namespace

std::optional<FindImageOptions> ParseFindImageOptions(const std::vector<std::string>& args, std::string& error) {
  FindImageOptions options;
  bool haveWindow = false, haveBitmap = false;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[i + 1];
    long long number = 0;
    if (name == "--hwnd") {
      if (!ReadWholeOption(value, 1, INTPTR_MAX, number)) {
        error = "--hwnd takes a window handle in decimal, not \"" + value + "\"";
        return std::nullopt;
      }
      options.window = static_cast<std::intptr_t>(number);
      haveWindow = true;
    } else if (name == "--bmp") {
      options.bitmap = value;
      haveBitmap = !value.empty();
    } else if (name == "--direction") {
      if (!ReadWholeOption(value, 0, 3, number)) {
        error = "--direction takes 0, 1, 2 or 3, not \"" + value + "\"";
        return std::nullopt;
      }
      options.direction = static_cast<int>(number);
    } else if (name == "--similarity") {
      if (!ReadWholeReal(value, options.similarity) || !(options.similarity > 0) || options.similarity > 1) {
        error = "--similarity takes a number above 0 and at most 1, not \"" + value + "\"";
        return std::nullopt;
      }
    } else if (name == "--wait") {
      if (!ReadWholeOption(value, 0, INT_MAX, number)) {
        error = "--wait 要写0或更大的整数（毫秒），不是“" + value + "”";
        return std::nullopt;
      }
      options.waitMs = static_cast<int>(number);
    } else if (name == "--deviation") {
      if (!IsSixHexDigits(value)) {
        error = "--deviation takes six hexadecimal digits RRGGBB, not \"" + value + "\"";
        return std::nullopt;
      }
      options.deviation = value;
    } else {
      error = "unknown option \"" + name + "\"";
      return std::nullopt;
    }
  }
  if (!haveWindow || !haveBitmap) {
    error = "findimage needs --hwnd and --bmp";
    return std::nullopt;
  }
  return options;
}

int RunFindImageCommand(const FindImageOptions& options, AutomationObject& object, GraphicsPort& graphics,
                        std::ostream& out, std::ostream& err) {
  object.silent = 1;
  if (object.BindWindow(options.window, 3, 2, 1) != 1) {
    err << "vorrel-cli: window " << options.window << " cannot be bound (no such window, or it does not answer)\n";
    return 2;
  }
  FindImageCall call;
  call.right = INT_MAX;  // the whole client area: the capture clips
  call.bottom = INT_MAX;
  call.paths = options.bitmap;
  call.colour = options.deviation;
  call.similarity = options.similarity;
  call.direction = options.direction;
  call.timeoutMs = options.waitMs;
  const int found = FindImage(object, graphics, call, [&err](std::string_view text) { err << "vorrel-cli: " << text << "\n"; });
  if (found != 1) {
    for (const std::string& path : SplitTemplatePaths(options.bitmap)) {
      const std::string problem = TemplateProblem(path, graphics, options.window);
      if (!problem.empty()) err << "vorrel-cli: " << problem << "\n";
    }
    object.UnbindWindow();
    out << "not found\n";
    return 1;
  }
  object.UnbindWindow();
  out << call.foundX << " " << call.foundY << "\n";
  return 0;
}

}  // namespace vorrel

#include "cli/findimage_command.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "automation/image/find_image.h"
#include "automation/image/template_bitmap.h"
#include "base/file_io.h"
#include "cli/option_values.h"
#include "cli/runner_texts.h"
#include "engine/diagnosis_templates.h"
#include "engine/diagnosis_words.h"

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

// Why a template that was read could never be found, in the words of
// diagnose: it is larger than the client area, or it does not decode. Empty
// for a real miss (and for files that cannot be read, or a window that was
// not captured: the search has said so already).
std::string WhyNeverFound(const std::string& path, GraphicsPort& graphics, WindowHandle window) {
  ClientView view;
  if (!graphics.DescribeClient(window, view) || view.minimised) return {};
  const ImageSize client{view.width, view.height};
  const TemplateCheck check = CheckTemplate(path, client, graphics);
  switch (check.problem) {
    case TemplateProblem::kTooLarge: return TooLargeTemplateText(path, check.size, client);
    case TemplateProblem::kUndecodable: return UndecodableTemplateText(path, check.sizeKnown);
    case TemplateProblem::kUnreadable:
    case TemplateProblem::kNone: break;
  }
  return {};
}

}  // namespace

std::optional<FindImageOptions> ParseFindImageOptions(const std::vector<std::string>& args, std::string& error) {
  FindImageOptions options;
  bool haveWindow = false, haveBitmap = false;
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
      error = NeedsValueText(name);
      return std::nullopt;
    }
    const std::string& value = args[i + 1];
    long long number = 0;
    if (name == "--hwnd") {
      if (!ReadWholeOption(value, 1, INTPTR_MAX, number)) {
        error = HandleNotDecimalText(name, value);
        return std::nullopt;
      }
      options.window = static_cast<std::intptr_t>(number);
      haveWindow = true;
    } else if (name == "--bmp") {
      options.bitmap = value;
      haveBitmap = !value.empty();
    } else if (name == "--direction") {
      if (!ReadWholeOption(value, 0, 3, number)) {
        error = "--direction 要写0、1、2或3，不是" + Quoted(value);
        return std::nullopt;
      }
      options.direction = static_cast<int>(number);
    } else if (name == "--similarity") {
      if (!ReadWholeReal(value, options.similarity) || !(options.similarity > 0) || options.similarity > 1) {
        error = "--similarity 要写大于0、不大于1的数，不是" + Quoted(value);
        return std::nullopt;
      }
    } else if (name == "--wait") {
      if (!ReadWholeOption(value, 0, INT_MAX, number)) {
        error = "--wait 要写0或更大的整数（毫秒），不是" + Quoted(value);
        return std::nullopt;
      }
      options.waitMs = static_cast<int>(number);
    } else if (name == "--deviation") {
      if (!IsSixHexDigits(value)) {
        error = "--deviation 要写六位十六进制数RRGGBB，不是" + Quoted(value);
        return std::nullopt;
      }
      options.deviation = value;
    } else {
      error = UnknownOptionText(name);
      return std::nullopt;
    }
  }
  if (!haveWindow || !haveBitmap) {
    error = "findimage 要给出 --hwnd 和 --bmp";
    return std::nullopt;
  }
  return options;
}

int RunFindImageCommand(const FindImageOptions& options, AutomationObject& object, GraphicsPort& graphics,
                        std::ostream& out, std::ostream& err) {
  object.silent = 1;
  if (object.BindWindow(options.window, 3, 2, 1) != 1) {
    err << "vorrel-cli: " << BindFailedText(options.window, object.windowThreadId != 0) << "\n";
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
      const std::string problem = WhyNeverFound(path, graphics, options.window);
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

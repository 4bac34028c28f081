#include "cli/findcolor_command.h"

#include <climits>

#include "automation/image/colour_search.h"
#include "automation/image/find_colour.h"
#include "cli/option_values.h"
#include "cli/runner_texts.h"

namespace vorrel {
namespace {

// "L,T,R,B": four whole numbers, right and bottom inclusive.
bool ReadRect(const std::string& text, Rect& rect) {
  int* sides[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) return false;
    long long value = 0;
    if (!ReadWholeOption(text.substr(start, comma - start), INT_MIN, INT_MAX, value)) return false;
    *sides[i] = static_cast<int>(value);
    start = comma + 1;
  }
  return true;
}

}  // namespace

std::optional<FindColourOptions> ParseFindColourOptions(const std::vector<std::string>& args, std::string& error) {
  FindColourOptions options;
  bool haveWindow = false, haveColour = false;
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
    } else if (name == "--colour") {
      std::string why;
      std::optional<ColourPattern> pattern = ParseColourPattern(value, why);
      if (!pattern) {
        error = "--colour " + Quoted(value) + "写得不对：" + why;
        return std::nullopt;
      }
      options.pattern = std::move(*pattern);
      haveColour = true;
    } else if (name == "--rect") {
      if (!ReadRect(value, options.area)) {
        error = "--rect 要写成“左,上,右,下”四个整数，不是" + Quoted(value);
        return std::nullopt;
      }
    } else if (name == "--wait") {
      if (!ReadWholeOption(value, 0, INT_MAX, number)) {
        error = "--wait 要写0或更大的整数（毫秒），不是" + Quoted(value);
        return std::nullopt;
      }
      options.waitMs = static_cast<int>(number);
    } else {
      error = UnknownOptionText(name);
      return std::nullopt;
    }
  }
  if (!haveWindow || !haveColour) {
    error = "findcolor 要给出 --hwnd 和 --colour";
    return std::nullopt;
  }
  return options;
}

int RunFindColourCommand(const FindColourOptions& options, AutomationObject& object, GraphicsPort& graphics,
                         std::ostream& out, std::ostream& err) {
  object.silent = 1;
  if (object.BindWindow(options.window, 3, 2, 1) != 1) {
    err << "vorrel-cli: " << BindFailedText(options.window, object.windowThreadId != 0) << "\n";
    return 2;
  }
  const PreparedColourPattern pattern = PrepareColourPattern(options.pattern);
  FindColourCall call;
  call.area = options.area;
  call.pattern = &pattern;
  call.timeoutMs = options.waitMs;
  const int found =
      FindColour(object, graphics, call, [&err](std::string_view text) { err << "vorrel-cli: " << text << "\n"; });
  object.UnbindWindow();
  if (found != 1) {
    out << "not found\n";
    return 1;
  }
  out << call.foundX << " " << call.foundY << "\n";
  return 0;
}

}  // namespace vorrel

#include "automation/plugin_library.h"

#include "automation/window_messages.h"
#include "base/text_codec.h"

namespace vorrel {

namespace {
constexpr int kCharacterTimeoutMs = 60000;
}

int PluginLibrary::PrepareDisplay(WindowHandle, int) { return 1; }

int PluginLibrary::SendText(WindowHandle window, std::string_view text, int, int) {
  if (window == 0 || text.empty() || !windows_.IsWindow(window)) return 0;
  // One unit per message: a character outside the basic plane arrives as its
  // surrogate pair, which a Unicode window joins as it does for typed input.
  for (char16_t unit : Utf8ToUtf16(text)) {
    if (!windows_.Send(window, msg::kChar, unit, 1, kCharacterTimeoutMs, kSendNormal).delivered) return 0;
  }
  return 1;
}

}  // namespace vorrel

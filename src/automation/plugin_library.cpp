#include "automation/plugin_library.h"

#include "automation/key_messages.h"
#include "automation/window_messages.h"
#include "base/text_codec.h"

namespace vorrel {

int PluginLibrary::PrepareDisplay(WindowHandle, int) { return 1; }

int PluginLibrary::SendText(WindowHandle window, std::string_view text, int, int) {
  if (window == 0 || text.empty() || !windows_.IsWindow(window)) return 0;
  // One unit per message: a character outside the basic plane arrives as its
  // surrogate pair, which a Unicode window joins as it does for typed input.
  // Posted, as typed characters, clicks and keys are: the target reads them
  // all in the order they were given.
  // Each carries what the system's own characters carry (see
  // CharacterLParam).
  for (char16_t unit : Utf8ToUtf16(text)) windows_.Post(window, msg::kChar, unit, CharacterLParam(windows_, unit));
  return 1;
}

}  // namespace vorrel

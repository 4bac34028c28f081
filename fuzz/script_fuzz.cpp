// Feeds arbitrary bytes through everything that reads a script: decoding,
// the clean-up before a run, line and field splitting, kind and value
// reading, key-name lookup; and a script that saves must open again as the
// same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_codec.h"
#include "script/script_action.h"
#include "script/key_names.h"
#include "script/script_cleanup.h"
#include "script/script_file.h"
#include "ui/main_window/script_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string script = vorrel::DecodeScriptBytes(bytes);
  for (std::string_view line : vorrel::SplitScriptLines(script)) {
    const vorrel::ParsedAction a = vorrel::ParseActionLine(line);
    if (a.IsAction() && a.kind == vorrel::ActionKind::kKeyPress && a.As<vorrel::KeyPressAction>().key.code != 0 &&
        vorrel::KeyNameFromCode(a.As<vorrel::KeyPressAction>().key.code).empty()) {
      __builtin_trap();  // every code a name reads to has a name
    }
  }
  // The count the main window shows is the number of lines a run reads.
  if (static_cast<size_t>(vorrel::ActionCount(script)) != vorrel::SplitScriptLines(script).size()) __builtin_trap();

  const std::string cleaned = vorrel::ScriptCleanup(script);
  if (cleaned.size() > script.size()) __builtin_trap();  // the clean-up only removes
  for (std::string_view line : vorrel::SplitScriptLines(cleaned)) vorrel::ParseActionLine(line);

  std::string saved, unencodable;
  if (vorrel::EncodeScriptFile(script, saved, unencodable)) {
    if (!unencodable.empty()) __builtin_trap();
    if (vorrel::DecodeScriptBytes(saved) != script) __builtin_trap();  // opens as it was saved
  } else if (unencodable.empty()) {
    __builtin_trap();  // a refusal names what cannot be saved
  }

  // Raw bytes as a key name and as UTF-8: lookups and conversions must hold.
  vorrel::KeyCodeFromName(bytes);
  const std::u16string wide = vorrel::Utf8ToUtf16(bytes);
  if (vorrel::Utf8ToUtf16(vorrel::Utf16ToUtf8(wide)) != wide) __builtin_trap();
  vorrel::Utf8ToCp936(bytes);
  return 0;
}

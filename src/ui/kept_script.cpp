#include "ui/kept_script.h"

#include "script/script_file.h"

namespace vorrel {

std::string KeptScriptBytes(std::string_view text) { return EncodeTextKeepingEveryCharacter(text); }

std::string KeptScriptText(std::string_view bytes) { return DecodeScriptBytes(bytes); }

bool ClearLosesWork(std::string_view text, std::string_view lastSavedOrOpened) {
  return !text.empty() && text != lastSavedOrOpened;
}

}  // namespace vorrel

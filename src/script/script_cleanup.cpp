#include "script/script_cleanup.h"

namespace vorrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::string ScriptCleanup(std::string_view script) {
  std::string out;
  out.reserve(script.size());
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '\n') {
      // The longest run of white space after the LF, cut back to its last CR:
      // that is where a greedy "LF, white space, CR" match ends.
      size_t lastCr = std::string_view::npos;
      for (size_t j = i + 1; j < script.size() && IsBlank(script[j]); ++j) {
        if (script[j] == '\r') lastCr = j;
      }
      if (lastCr != std::string_view::npos) {
        i = lastCr + 1;
        continue;
      }
    }
    out += script[i++];
  }
  if (out.starts_with("\r\n")) out.erase(0, 2);
  if (out.ends_with("\r\n")) out.erase(out.size() - 2);
  return out;
}

}  // namespace vorrel

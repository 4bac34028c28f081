#include "script/script_cleanup.h"

namespace vorrel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One stretch of white space, [begin, end) of `script`, as the rule leaves
// it. An LF in the stretch with a CR after it loses everything from itself to
// the stretch's last CR; after that CR no CR follows, so no later LF of the
// stretch loses anything. Hence only the first LF before the last CR counts.
void AppendBlankStretch(std::string_view script, size_t begin, size_t end, std::string& out) {
  size_t lastCr = std::string_view::npos;
  for (size_t j = begin; j < end; ++j) {
    if (script[j] == '\r') lastCr = j;
  }
  size_t firstLf = std::string_view::npos;
  if (lastCr != std::string_view::npos) {
    for (size_t j = begin; j < lastCr && firstLf == std::string_view::npos; ++j) {
      if (script[j] == '\n') firstLf = j;
    }
  }
  if (firstLf == std::string_view::npos) {
    out.append(script.substr(begin, end - begin));
    return;
  }
  out.append(script.substr(begin, firstLf - begin));
  out.append(script.substr(lastCr + 1, end - lastCr - 1));
}

}  // namespace

// One pass: text outside white space is copied; each stretch of white space
// is looked at once as a whole.
std::string ScriptCleanup(std::string_view script) {
  std::string out;
  out.reserve(script.size());
  size_t i = 0;
  while (i < script.size()) {
    if (!IsBlank(script[i])) {
      out += script[i++];
      continue;
    }
    size_t end = i;
    while (end < script.size() && IsBlank(script[end])) ++end;
    AppendBlankStretch(script, i, end, out);
    i = end;
  }
  if (out.starts_with("\r\n")) out.erase(0, 2);
  if (out.ends_with("\r\n")) out.erase(out.size() - 2);
  return out;
}

}  // namespace vorrel

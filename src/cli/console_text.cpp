#include "cli/console_text.h"

namespace vorrel {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How many bytes a sequence led by `lead` takes; 1 for anything that leads none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

std::size_t CompleteUtf8Length(std::string_view utf8) {
  const std::size_t size = utf8.size();
  // The last lead byte, at most three continuation bytes back.
  std::size_t back = 0;
  while (back < 3 && back < size && IsContinuation(static_cast<unsigned char>(utf8[size - 1 - back]))) ++back;
  if (back == size) return size;  // continuation bytes alone: malformed
  const std::size_t lead = size - 1 - back;
  const std::size_t needed = SequenceLength(static_cast<unsigned char>(utf8[lead]));
  return needed > back + 1 ? lead : size;
}

}  // namespace vorrel

#include "script/script_file.h"

#include "base/file_io.h"
#include "base/text_codec.h"

namespace vorrel {

std::string DecodeScriptBytes(std::string_view fileBytes) {
  const size_t zero = fileBytes.find('\0');
  return Cp936ToUtf8(fileBytes.substr(0, zero));
}

bool ReadScriptFile(const std::string& path, std::string& script, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  script = DecodeScriptBytes(bytes);
  return true;
}

}  // namespace vorrel

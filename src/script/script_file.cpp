#include "script/script_file.h"

#include "base/file_io.h"
#include "base/text_codec.h"

namespace vorrel {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s, bool& hasNonAscii) {
  hasNonAscii = false;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    hasNonAscii = true;
    size_t length;
    char32_t cp;
    char32_t minimum;
    if ((b & 0xE0) == 0xC0) {
      length = 2, cp = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3, cp = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4, cp = b & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The run engine splits lines at CR LF only; a file written with bare LF
// line ends would otherwise read as one long line.
bool ReadLfAsLineBreaks(std::string& text) {
  if (text.find('\n') == std::string::npos || text.find("\r\n") != std::string::npos) {
    return false;
  }
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  text.swap(out);
  return true;
}

}  // namespace

DecodedScript DecodeScriptFile(std::string_view fileBytes) {
  fileBytes = fileBytes.substr(0, fileBytes.find('\0'));
  DecodedScript result;
  bool hasNonAscii = false;
  if (fileBytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    result.encoding = ScriptEncoding::kUtf8WithBom;
    result.text = Utf16ToUtf8(Utf8ToUtf16(fileBytes.substr(kUtf8Bom.size())));
  } else if (IsValidUtf8(fileBytes, hasNonAscii) && hasNonAscii) {
    result.encoding = ScriptEncoding::kUtf8;
    result.text = std::string(fileBytes);
  } else {
    result.text = Cp936ToUtf8(fileBytes);
  }
  result.lfLineEnds = ReadLfAsLineBreaks(result.text);
  return result;
}

bool ReadScriptFile(const std::string& path, DecodedScript& script, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  script = DecodeScriptFile(bytes);
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& script, std::string& error) {
  DecodedScript decoded;
  if (!ReadScriptFile(path, decoded, error)) return false;
  script = std::move(decoded.text);
  return true;
}

bool EncodeScriptFile(std::string_view script, std::string& fileBytes, std::string& unencodable) {
  fileBytes = Utf8ToCp936(script);
  unencodable.clear();
  if (Cp936ToUtf8(fileBytes) == script) return true;
  // Some character did not survive the round trip: find each one, so the
  // user learns what to change instead of finding "?" in the saved file.
  size_t pos = 0;
  while (pos < script.size()) {
    const size_t start = pos;
    NextCodePoint(script, pos);
    const std::string_view one = script.substr(start, pos - start);
    if (Cp936ToUtf8(Utf8ToCp936(one)) != one &&
        unencodable.find(one) == std::string::npos) {
      unencodable += one;
    }
  }
  return unencodable.empty();
}

bool WriteScriptFile(const std::string& path, std::string_view script, std::string& error) {
  std::string bytes, unencodable;
  if (!EncodeScriptFile(script, bytes, unencodable)) {
    error = "这些字符无法以GBK编码保存：" + unencodable;
    return false;
  }
  return WriteWholeFile(path, bytes, error);
}

}  // namespace vorrel

#include "script/script_file.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/text_codec.h"

namespace vorrel {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// The decoder stands in U+FFFD for a malformed sequence and steps over one
// byte; a real U+FFFD takes three.
bool IsValidUtf8(std::string_view s, bool& hasNonAscii) {
  hasNonAscii = false;
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    const char32_t cp = NextCodePoint(s, pos);
    if (cp == 0xFFFD && pos - start == 1) return false;
    if (cp >= 0x80) hasNonAscii = true;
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

// The text of the bytes before the first zero byte, line ends as they are.
DecodedScript DecodeText(std::string_view fileBytes) {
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
  return result;
}

}  // namespace

DecodedScript DecodeScriptFile(std::string_view fileBytes) {
  DecodedScript result = DecodeText(fileBytes);
  result.lfLineEnds = ReadLfAsLineBreaks(result.text);
  return result;
}

bool DecodesWithoutLoss(std::string_view fileBytes) {
  if (fileBytes.find('\0') != std::string_view::npos) return false;
  const DecodedScript decoded = DecodeText(fileBytes);
  bool hasNonAscii = false;
  switch (decoded.encoding) {
    case ScriptEncoding::kUtf8:
      return true;  // only valid UTF-8 is read as such
    case ScriptEncoding::kUtf8WithBom:
      return IsValidUtf8(fileBytes.substr(kUtf8Bom.size()), hasNonAscii);
    case ScriptEncoding::kCp936:
      break;
  }
  std::string back;
  return TryUtf8ToCp936(decoded.text, back) && back == fileBytes;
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
  if (Cp936ToUtf8(fileBytes) == script) {
    // The code page 936 bytes of some texts are also well-formed UTF-8
    // (those of "鏂囦欢" spell "文件"), and a file of them would open as
    // that other text. Such a text is saved as UTF-8 behind its byte-order
    // mark, which opens as exactly what was saved. A line with a kind word
    // never forms UTF-8, so action scripts keep code page 936.
    if (DecodeScriptFile(fileBytes).encoding != ScriptEncoding::kCp936) {
      fileBytes = Utf8ScriptFileBytes(script);
    }
    return true;
  }
  // Some character did not survive the round trip: name each one, so the
  // user learns what to change instead of finding "?" in the saved file.
  for (const UnencodableCharacter& c : FindUnencodableCharacters(script, script.size())) unencodable += c.character;
  return unencodable.empty();
}

std::vector<UnencodableCharacter> FindUnencodableCharacters(std::string_view script, std::size_t most) {
  std::vector<UnencodableCharacter> found;
  int line = 1, column = 0;
  size_t pos = 0;
  while (pos < script.size() && found.size() < most) {
    const size_t start = pos;
    const char32_t cp = NextCodePoint(script, pos);
    ++column;
    if (cp == '\n' && start > 0 && script[start - 1] == '\r') {
      ++line;
      column = 0;
      continue;
    }
    if (cp < 0x80) continue;
    const std::string_view one = script.substr(start, pos - start);
    const bool seen = std::any_of(found.begin(), found.end(), [&](const auto& c) { return c.character == one; });
    if (!seen && Cp936ToUtf8(Utf8ToCp936(one)) != one) found.push_back({line, column, std::string(one)});
  }
  return found;
}

std::string UnencodableCharactersText(const std::string& unencodable) {
  return "这些字符无法以GBK编码保存：" + unencodable;
}

std::string ScriptUnreadableText(const std::string& path, const std::string& reason) {
  return "无法读取脚本文件：" + path + "（" + reason + "）";
}

std::string ScriptNotSavedText(const std::string& path, const std::string& reason) {
  return "脚本没有保存：" + path + "（" + reason + "）";
}

std::string Utf8ScriptFileBytes(std::string_view script) { return std::string(kUtf8Bom) + std::string(script); }

std::string EncodeTextKeepingEveryCharacter(std::string_view text) {
  std::string bytes, unencodable;
  if (EncodeScriptFile(text, bytes, unencodable)) return bytes;
  return Utf8ScriptFileBytes(text);
}

bool WriteScriptFile(const std::string& path, std::string_view script, std::string& error) {
  std::string bytes, unencodable;
  if (!EncodeScriptFile(script, bytes, unencodable)) {
    error = UnencodableCharactersText(unencodable);
    return false;
  }
  return WriteWholeFile(path, bytes, error);
}

}  // namespace vorrel

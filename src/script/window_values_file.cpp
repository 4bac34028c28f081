#include "script/window_values_file.h"

#include <algorithm>

#include "base/file_io.h"
#include "base/text_codec.h"

namespace vorrel {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The 1-based line of `text` (bytes or UTF-8) that position `at` lies in.
std::string LineOf(std::string_view text, size_t at) {
  return std::to_string(1 + std::count(text.begin(), text.begin() + std::min(at, text.size()), '\n'));
}

// Where the first byte lies that is not strict UTF-8 (no overlong forms,
// no surrogates, nothing above U+10FFFF), or npos. The decoder stands in
// U+FFFD for a malformed sequence and steps over one byte; a real U+FFFD
// takes three.
size_t FirstInvalidUtf8(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    if (NextCodePoint(s, pos) == 0xFFFD && pos - start == 1) return start;
  }
  return std::string_view::npos;
}

// Where the first byte lies that cannot begin or end a code page 936
// character, or npos: a lead byte 81-FE takes a trail byte 40-7E or 80-FE;
// FF is nothing.
size_t FirstInvalidCp936(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead <= 0x80) continue;  // ASCII, and 80 the euro sign
    if (lead == 0xFF || i + 1 == s.size()) return i;
    const auto trail = static_cast<unsigned char>(s[i + 1]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return i;
    ++i;
  }
  return std::string_view::npos;
}

bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& text, std::string& error) {
  if (bytes.size() % 2 != 0) {
    error = "参数文件是UTF-16文本，但字节数是奇数：最后一个字符不完整";
    return false;
  }
  text.clear();
  text.reserve(bytes.size() / 2 * 3 / 2);
  const auto unit = [&](size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 2 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      error = "参数文件第" + LineOf(text, text.size()) + "行有不成对的UTF-16代理字符，不是完整的文本";
      text.clear();
      return false;
    }
    if (cp == 0) {
      error = "参数文件第" + LineOf(text, text.size()) + "行含有零字符，不是可以输入的文本";
      text.clear();
      return false;
    }
    AppendUtf8(text, cp);
  }
  return true;
}

}  // namespace

bool DecodeValuesFile(std::string_view bytes, DecodedValuesFile& decoded, std::string& error) {
  decoded = {};
  if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
    decoded.encoding = bytes.starts_with(kUtf16LeBom) ? ValuesEncoding::kUtf16Le : ValuesEncoding::kUtf16Be;
    return DecodeUtf16(bytes.substr(2), decoded.encoding == ValuesEncoding::kUtf16Be, decoded.text, error);
  }
  const bool marked = bytes.starts_with(kUtf8Bom);
  if (marked) bytes.remove_prefix(kUtf8Bom.size());
  decoded.encoding = marked ? ValuesEncoding::kUtf8WithBom : ValuesEncoding::kUtf8;
  if (const size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
    // UTF-16 saved without its mark, or no text at all: either way, reading
    // on past the zero as one byte a character would type junk.
    error = "参数文件第" + LineOf(bytes, zero) +
            "行含有零字节，不是可以读的文本（UTF-16文本要带字节顺序标记保存，记事本的“Unicode”即是）";
    return false;
  }
  const size_t invalidUtf8 = FirstInvalidUtf8(bytes);
  if (marked || invalidUtf8 == std::string_view::npos) {
    if (invalidUtf8 != std::string_view::npos) {
      error = "参数文件以UTF-8的字节顺序标记开头，但第" + LineOf(bytes, invalidUtf8) + "行不是有效的UTF-8";
      return false;
    }
    decoded.text = std::string(bytes);
    return true;
  }
  decoded.encoding = ValuesEncoding::kCp936;
  size_t invalid = FirstInvalidCp936(bytes);
  if (invalid == std::string_view::npos) {
    decoded.text = Cp936ToUtf8(bytes);
    // Code page 936 has no U+FFFD: the converter put it for a pair of the
    // right form that the code page leaves undefined.
    if (const size_t replaced = decoded.text.find("\xEF\xBF\xBD"); replaced != std::string::npos) {
      error = "参数文件第" + LineOf(decoded.text, replaced) + "行既不是有效的UTF-8，也不是GBK（代码页936）文本";
      decoded.text.clear();
      return false;
    }
    return true;
  }
  error = "参数文件第" + LineOf(bytes, invalid) + "行既不是有效的UTF-8，也不是GBK（代码页936）文本";
  return false;
}

bool ReadValuesFile(const std::string& path, std::vector<WindowValues>& rows, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  DecodedValuesFile decoded;
  if (!DecodeValuesFile(bytes, decoded, error)) return false;
  rows = ParseValuesText(decoded.text);
  return true;
}

std::string ValuesUnreadableText(const std::string& path, const std::string& reason) {
  return "无法读取参数文件：" + path + "（" + reason + "）";
}

}  // namespace vorrel

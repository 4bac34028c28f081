// Code page 936 through glibc's iconv, for the native build and its tests.
#include <iconv.h>

#include <cerrno>

#include "base/text_codec.h"

namespace vorrel {

namespace {

// Converts with iconv; on an undefined or truncated input sequence, emits
// `bad` and skips `skip_on_error` input bytes.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad,
                    size_t skip_on_error) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buf[4096];
  while (src_left > 0) {
    char* dst = buf;
    size_t dst_left = sizeof buf;
    const size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out.append(bad);
      const size_t skip = std::min(skip_on_error, src_left);
      src += skip;
      src_left -= skip;
    }
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Cp936ToUtf8(std::string_view cp936) {
  return Convert("UTF-8", "CP936", cp936, "\xEF\xBF\xBD", 1);
}

bool TryUtf8ToCp936(std::string_view utf8, std::string& cp936) {
  // Convert one character at a time so an unmappable one costs only itself.
  // A character counts only when its bytes read back as itself, as with the
  // system's converter told to use no look-alikes.
  cp936.clear();
  bool exact = true;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    const char32_t cp = NextCodePoint(utf8, pos);
    if (cp < 0x80) {
      cp936 += static_cast<char>(cp);
      continue;
    }
    const std::string_view one = utf8.substr(start, pos - start);
    const std::string bytes = Convert("CP936", "UTF-8", one, "", 4);
    if (cp != 0xFFFD && !bytes.empty() && Cp936ToUtf8(bytes) == one) {
      cp936 += bytes;
    } else {
      cp936 += '?';
      exact = false;
    }
  }
  return exact;
}

std::string Utf8ToCp936(std::string_view utf8) {
  std::string cp936;
  TryUtf8ToCp936(utf8, cp936);
  return cp936;
}

}  // namespace vorrel

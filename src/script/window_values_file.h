// Values files as other programs save them. A user writes the accounts of
// the windows in Notepad, which saves "Unicode" (UTF-16 little endian),
// "Unicode big endian", UTF-8 with or without a byte-order mark, or "ANSI"
// (code page 936 on a Chinese system); the program's own export writes code
// page 936, or UTF-8 behind its mark when that alone keeps every character.
//
// Which encoding a file is in:
//   1. A byte-order mark decides: FF FE is UTF-16 LE, FE FF UTF-16 BE,
//      EF BB BF UTF-8.
//   2. Without one, bytes that are all valid UTF-8 are UTF-8; any other
//      bytes are code page 936. A code page 936 text whose bytes happen to
//      form valid UTF-8 as well (rare: "鏂囦欢" is the UTF-8 of "文件") is
//      thus read as UTF-8. The export never writes such a file without the
//      mark, so what it wrote always reads back as it was.
// A file that is none of these whole (a zero byte without a mark, which is
// UTF-16 saved without one; an odd UTF-16 length or a lone surrogate; bytes
// code page 936 does not define) is refused with a reason, never read as
// junk: the values are typed into login forms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/window_values.h"

namespace vorrel {

enum class ValuesEncoding { kUtf8, kUtf8WithBom, kUtf16Le, kUtf16Be, kCp936 };

struct DecodedValuesFile {
  std::string text;  // UTF-8, without the byte-order mark
  ValuesEncoding encoding = ValuesEncoding::kUtf8;
};

// False with `error` set to why the bytes are no text (in the words a user
// reads, naming the line where that can be said).
bool DecodeValuesFile(std::string_view bytes, DecodedValuesFile& decoded, std::string& error);

// Reads, decodes and splits a values file into its rows; false with `error`
// set when it cannot be read or is no text.
bool ReadValuesFile(const std::string& path, std::vector<WindowValues>& rows, std::string& error);
// What the program's box and the runner's line say then, in one line:
// "无法读取参数文件：PATH（REASON）".
std::string ValuesUnreadableText(const std::string& path, const std::string& reason);

}  // namespace vorrel

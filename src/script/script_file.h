// Script files. The program saves the action area's text in code page 936
// byte for byte, as scripts have always been stored; it reads those files,
// and also the UTF-8 files that today's text editors write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

enum class ScriptEncoding { kCp936, kUtf8, kUtf8WithBom };

struct DecodedScript {
  std::string text;  // UTF-8, lines separated by CR LF
  ScriptEncoding encoding = ScriptEncoding::kCp936;
  // The file held LF line ends and no CR LF at all; they were read as line
  // breaks (the text above has CR LF in their place).
  bool lfLineEnds = false;
};

// Reads the bytes up to the first zero byte: UTF-8 when they start with its
// byte-order mark, or are valid UTF-8 holding some non-ASCII text; code page
// 936 otherwise.
DecodedScript DecodeScriptFile(std::string_view fileBytes);
inline std::string DecodeScriptBytes(std::string_view fileBytes) {
  return DecodeScriptFile(fileBytes).text;
}

// Whether DecodeScriptFile reads every byte as text: no zero byte ends the
// text early and no byte sequence is one its encoding does not define, so
// the text written back in that encoding gives the same bytes (LF line ends
// read as line breaks count as given back).
bool DecodesWithoutLoss(std::string_view fileBytes);

// Reads a script file; false with `error` set when it cannot be read.
bool ReadScriptFile(const std::string& path, DecodedScript& script, std::string& error);
bool ReadScriptFile(const std::string& path, std::string& script, std::string& error);
// What the program's box and the runner's line say then, in one line:
// "无法读取脚本文件：PATH（REASON）".
std::string ScriptUnreadableText(const std::string& path, const std::string& reason);

// The file bytes of `script` in code page 936, or UTF-8 with its byte-order
// mark for the rare text whose code page 936 bytes would open as UTF-8 (and
// so as another text). False when some character has no code page 936
// form: `unencodable` then lists each such character once, in order, and
// nothing should be written.
bool EncodeScriptFile(std::string_view script, std::string& fileBytes, std::string& unencodable);
// "这些字符无法以GBK编码保存：" and those characters.
std::string UnencodableCharactersText(const std::string& unencodable);

// A character that code page 936 cannot hold, where it first stands: its
// line (lines end at CR LF) and its place in that line, counted in
// characters, both from 1.
struct UnencodableCharacter {
  int line = 0;
  int column = 0;
  std::string character;  // UTF-8
  friend bool operator==(const UnencodableCharacter&, const UnencodableCharacter&) = default;
};
// Each distinct such character of `script` once, in order, at most `most`.
std::vector<UnencodableCharacter> FindUnencodableCharacters(std::string_view script, std::size_t most);

// The file bytes of `script` as UTF-8 behind its byte-order mark, which
// DecodeScriptFile reads as exactly that text.
std::string Utf8ScriptFileBytes(std::string_view script);

// The bytes of a text that must come back whole: code page 936 as
// EncodeScriptFile gives them, or UTF-8 with its byte-order mark when some
// character has no code page 936 form. DecodeScriptFile reads either.
std::string EncodeTextKeepingEveryCharacter(std::string_view text);

// Encodes and writes through a temporary file renamed over the target, so a
// failed save never destroys the previous file. False with `error` set (the
// unencodable characters, or why the write failed).
bool WriteScriptFile(const std::string& path, std::string_view script, std::string& error);
// What the program's box and the runner's line say then, in one line:
// "脚本没有保存：PATH（REASON）".
std::string ScriptNotSavedText(const std::string& path, const std::string& reason);

}  // namespace vorrel

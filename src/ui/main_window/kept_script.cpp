#include "ui/main_window/kept_script.h"

#include <cstdio>
#include <utility>

#include "base/text_codec.h"

namespace vorrel {
namespace {

constexpr std::string_view kKeywordName = "窗口关键字";
constexpr std::string_view kLoopCountName = "循环次数";
constexpr std::string_view kEndlessName = "无限次数";
constexpr std::string_view kScriptFileName = "脚本文件";

// The value up to its first line break.
std::string_view OneLine(std::string_view value) { return value.substr(0, value.find_first_of("\r\n")); }

// "U+1F600" for a character.
std::string CodePointText(std::string_view character) {
  size_t pos = 0;
  const char32_t cp = NextCodePoint(character, pos);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (char32_t rest = cp; rest != 0 || hex.size() < 4; rest >>= 4) hex.insert(hex.begin(), kDigits[rest & 0xF]);
  return "U+" + hex;
}

}  // namespace

std::string KeptScriptBytes(std::string_view text) { return EncodeTextKeepingEveryCharacter(text); }

std::string KeptScriptText(std::string_view bytes) { return DecodeScriptBytes(bytes); }

std::string OpenUnsavedQuestion(const std::string& path) {
  return "动作区的脚本还没有保存，确定要打开“" + path + "”吗？\r\n动作区现在的内容会被它替换。";
}

bool ClearLosesWork(std::string_view text, std::string_view lastSavedOrOpened) {
  return !text.empty() && text != lastSavedOrOpened;
}

std::string Utf8SaveQuestion(const std::vector<UnencodableCharacter>& characters) {
  std::string text = "脚本里有GBK编码（代码页936）存不下的字符，按GBK保存会变成“?”：\r\n";
  for (const UnencodableCharacter& c : characters) {
    text += "第" + std::to_string(c.line) + "行第" + std::to_string(c.column) + "个字符“" + c.character + "”（" +
            CodePointText(c.character) + "）\r\n";
  }
  text += "\r\n要改为UTF-8编码（带BOM）保存吗？本程序和vorrel-cli都能读取；选“否”则不保存。";
  return text;
}

std::string KeptControlsPath(const std::string& keptScriptPath) {
  const std::string_view path = keptScriptPath;
  const std::string_view stem = path.ends_with(".txt") ? path.substr(0, path.size() - 4) : path;
  return std::string(stem) + ".ini";
}

std::string KeptControlsBytes(const KeptControls& controls) {
  std::string text;
  const auto line = [&text](std::string_view name, std::string_view value) {
    text.append(name).append("=").append(OneLine(value)).append("\r\n");
  };
  line(kKeywordName, controls.keyword);
  line(kLoopCountName, controls.loopCount);
  line(kEndlessName, controls.endless ? "1" : "0");
  line(kScriptFileName, controls.scriptFile);
  return EncodeTextKeepingEveryCharacter(text);
}

KeptControls KeptControlsFrom(std::string_view bytes) {
  KeptControls controls;
  const std::string text = DecodeScriptBytes(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 2;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, equals);
    std::string value(line.substr(equals + 1));
    if (name == kKeywordName) controls.keyword = std::move(value);
    if (name == kLoopCountName) controls.loopCount = std::move(value);
    if (name == kEndlessName) controls.endless = value == "1";
    if (name == kScriptFileName) controls.scriptFile = std::move(value);
  }
  return controls;
}

std::string KeptAsideName(const std::string& keptScriptPath, const LocalDateTime& t, int attempt) {
  char time[32];
  std::snprintf(time, sizeof time, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  const size_t slash = keptScriptPath.find_last_of("\\/");
  const size_t dot = keptScriptPath.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? keptScriptPath.substr(0, dot) : keptScriptPath;
  const std::string extension = hasExtension ? keptScriptPath.substr(dot) : "";
  return stem + ".无法读取." + std::string(time) + (attempt > 1 ? "-" + std::to_string(attempt) : "") + extension;
}

std::string UnreadableBackupNotice(const std::string& path, const std::string& why, const std::string& aside,
                                   bool partRestored) {
  return "动作区备份无法完整读取：" + path + "\r\n" + why + "\r\n它已改名保留为：" + aside + "\r\n" +
         (partRestored ? "动作区里是其中能读出的部分。" : "动作区是空的。");
}

std::string BackupNotSetAsideNotice(const std::string& path, const std::string& why) {
  return "动作区备份无法读取：" + path + "\r\n" + why +
         "\r\n它也无法改名保留。为了不覆盖它，这次运行不写动作区备份：请用“保存脚本”保存动作区。";
}

std::string BackupNotWrittenNotice(const std::string& path, const std::string& why) {
  return "动作区备份无法写入：" + path + "\r\n" + why +
         "\r\n程序意外结束时动作区的改动会丢失，请用“保存脚本”保存。（能写入之前不再提示）";
}

}  // namespace vorrel

#include "engine/diagnosis_words.h"

#include <cstdio>

#include "engine/diagnosis.h"
#include "engine/diagnosis_port.h"

namespace vorrel {
namespace {

constexpr std::size_t kShownCharacters = 20;

std::string PointText(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
std::string SizeText(int width, int height) { return std::to_string(width) + "×" + std::to_string(height); }

std::string LevelWord(int level) {
  if (level >= kIntegritySystem) return "系统";
  if (level >= kIntegrityHigh) return "高";
  if (level > kIntegrityMedium) return "中高";
  if (level >= kIntegrityMedium) return "中";
  if (level >= kIntegrityLow) return "低";
  return "不可信";
}

std::string DpiText(int dpi) {
  return std::to_string(dpi) + " DPI（" + std::to_string((dpi * 100 + 48) / 96) + "%）";
}

// One line of at most kShownCharacters characters: line breaks and other
// control characters become spaces.
std::string OneShortLine(const std::string& text) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool starts = (byte & 0xC0) != 0x80;
    if (starts && characters++ == kShownCharacters) return out + "…";
    out += byte < 0x20 || byte == 0x7F ? ' ' : text[i];
  }
  return out;
}

// A name after a Chinese word: Latin text stands a space apart.
std::string After(const std::string& name) {
  return !name.empty() && static_cast<unsigned char>(name[0]) < 0x80 ? " " + name : name;
}

}  // namespace

std::string_view FindingWord(FindingKind kind) {
  switch (kind) {
    case FindingKind::kMissing: return "不存在";
    case FindingKind::kNotAnswering: return "未响应";
    case FindingKind::kHigherRights: return "权限更高";
    case FindingKind::kRightsUnknown: return "权限不明";
    case FindingKind::kMinimised: return "最小化";
    case FindingKind::kHidden: return "已隐藏";
    case FindingKind::kNoPicture: return "截不到画面";
    case FindingKind::kOneColour: return "画面纯色";
    case FindingKind::kScale: return "缩放不同";
    case FindingKind::kOutside: return "窗口外";
    case FindingKind::kNoReceiver: return "无处接收";
    case FindingKind::kOnDisabled: return "禁用";
    case FindingKind::kOnHidden: return "控件隐藏";
    case FindingKind::kControlAtPoint: return "点击处";
    case FindingKind::kKeyReceiver: return "按键去向";
    case FindingKind::kMissingValue: return "缺少参数";
    case FindingKind::kTemplateUnreadable: return "图片读不了";
    case FindingKind::kTemplateUndecodable: return "图片无法解读";
    case FindingKind::kTemplateTooLarge: return "图片太大";
    case FindingKind::kImageFound: return "找得到";
    case FindingKind::kImageNotFound: return "现在找不到";
    case FindingKind::kColourAreaOutside: return "范围在窗口外";
    case FindingKind::kColourFound: return "颜色找得到";
    case FindingKind::kColourNotFound: return "颜色现在找不到";
  }
  return "";
}

std::string ControlText(const std::string& className, const std::string& text) {
  if (text.empty()) return className;
  return className + "“" + OneShortLine(text) + "”";
}

std::string MissingText() { return "没有这个窗口：它已经关闭，或者句柄不对"; }

std::string NotAnsweringText() {
  return "窗口 2 秒内没有回应：它的程序正忙或已卡住，运行时每个动作都要等它；按键去向、截图和找图这次没有检查";
}

std::string HigherRightsText(int theirs, int own) {
  return "窗口所属的程序以更高的权限运行（" + LevelWord(theirs) + "，本程序是" + LevelWord(own) +
         "）：Windows 会丢掉发给它的点击和按键，运行却照样显示已发送；请以管理员身份运行本程序";
}

std::string RightsUnknownText(int own) {
  return "读不到窗口所属程序的权限级别（以管理员身份运行的程序常常如此）：若它的权限比本程序（" + LevelWord(own) +
         "）高，Windows 会丢掉发给它的点击和按键";
}

std::string MinimisedText() { return "窗口已最小化：消息照常送达，但截不到它的画面，找图行找不到任何图片"; }

std::string HiddenText() {
  return "窗口已隐藏：按键照常送达，点击找不到看得见的控件就不会送出，截图要靠系统替它画出画面";
}

std::string NoPictureText(const std::string& reason) {
  return "截不到窗口的画面（" + reason + "）：找图行找不到任何图片";
}

std::string OneColourText(std::uint32_t rgb) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
  return std::string("窗口的画面截下来是一片纯色（") + colour +
         "）：若窗口里本该有图案，就是系统不肯复制它的画面（显卡直接画的画面常常如此），找图行找不到任何图片";
}

std::string ScaleText(int windowDpi, int reference, bool scriptDpi) {
  if (scriptDpi) {
    return "窗口按 " + DpiText(windowDpi) + "显示，脚本是按 " + DpiText(reference) +
           "做的：脚本里的坐标和找图的图片会对不上";
  }
  return "窗口按 " + DpiText(windowDpi) + "显示，系统是 " + DpiText(reference) +
         "：脚本里的坐标和找图的图片若是按系统的缩放做的，会对不上";
}

std::string OutsideText(Point point, int width, int height) {
  return "点 " + PointText(point) + " 不在窗口的客户区（" + SizeText(width, height) + "）里：落不到窗口里";
}

std::string NoReceiverText(Point point) {
  return "点 " + PointText(point) + " 处没有看得见、可用的窗口：这一行的鼠标消息不会送出";
}

std::string PassedOverText(Point point, const std::string& control, bool hidden, const std::string& receiver) {
  return "点 " + PointText(point) + " 处的控件 " + control + (hidden ? " 已隐藏" : " 已禁用") +
         "：鼠标消息会送到" + After(receiver) + "，不会送到它";
}

std::string ReceiverText(Point point, const std::string& receiver) {
  return "点 " + PointText(point) + " 的鼠标消息会送到" + After(receiver);
}

std::string KeysText(const std::string& receiver, bool takesTyping) {
  return "按键会送到" + After(receiver) + (takesTyping ? "（可以输入文字）" : "（它不接受输入文字）");
}

std::string MissingValueText(int field) {
  return "这个窗口没有 {参数" + std::to_string(field) + "} 的值：这一行会用空文字代替";
}

std::string UnreadableTemplateText(const std::string& written, const std::string& reason) {
  return "读不了图片文件 " + written + "（" + reason + "）：这张图片永远找不到";
}

std::string UndecodableTemplateText(const std::string& written, bool sizeKnown) {
  return "图片文件 " + written +
         (sizeKnown ? " 不是系统能读的图片格式" : " 不是系统能读的图片格式，或者比窗口的客户区还大") +
         "：这张图片永远找不到";
}

std::string TooLargeTemplateText(const std::string& written, ImageSize size, ImageSize frame) {
  return "图片 " + written + " 有 " + SizeText(size.width, size.height) + "，比窗口的客户区（" +
         SizeText(frame.width, frame.height) + "）大：永远找不到";
}

std::string ImageFoundText(const std::string& written, Point at) {
  return "现在找得到 " + written + "，在 " + PointText(at);
}

std::string ImageNotFoundText() { return "现在找不到这一行的图片（运行时窗口的画面可能已经不同）"; }

std::string ColourAreaOutsideText(const Rect& area, int width, int height) {
  return "找色范围 (" + std::to_string(area.left) + ", " + std::to_string(area.top) + ") - (" +
         std::to_string(area.right) + ", " + std::to_string(area.bottom) + ") 不在窗口的客户区（" +
         SizeText(width, height) + "）内：永远找不到";
}

std::string ColourFoundText(const std::string& colour, Point at) {
  return "现在找得到颜色 " + colour + "，在 " + PointText(at);
}

std::string ColourNotFoundText() { return "现在找不到这一行的颜色（运行时窗口的画面可能已经不同）"; }

}  // namespace vorrel

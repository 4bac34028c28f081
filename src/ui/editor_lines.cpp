#include "ui/editor_lines.h"

namespace vorrel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr MouseAction kMouseActions[] = {
    {"左键单击", "鼠标左键单击", ""},       {"左键双击", "鼠标左键双击", ""},
    {"右键单击", "鼠标右键单击", ""},       {"右键双击", "鼠标右键双击", ""},
    {"中键下滚", "鼠标中键下滚", "一次"},   {"中键上滚", "鼠标中键上滚", "一次"},
    {"左键按住", "鼠标左键按住", "不松开"}, {"左键松开", "鼠标左键松开", "已松开"},
    {"右键按住", "鼠标右键按住", "不松开"}, {"右键松开", "鼠标右键松开", "已松开"},
    {"鼠标移动", "鼠标指针移动", ""},       {"中键单击", "鼠标中键单击", ""},
};

std::string Line(std::string_view kindWord, std::initializer_list<std::string_view> fields) {
  std::string line(kindWord);
  for (std::string_view field : fields) {
    line += ',';
    line += field;
  }
  line += kLineEnd;
  return line;
}

EditorOutcome Refuse(std::string_view message) { return {"", std::string(message)}; }

}  // namespace

int FirstChecked(std::span<const bool> checked) {
  for (size_t i = 0; i < checked.size(); ++i) {
    if (checked[i]) return static_cast<int>(i);
  }
  return -1;
}

std::span<const MouseAction> MouseActions() { return kMouseActions; }

EditorOutcome BuildMouseLine(int action, std::string_view point) {
  // The point is asked for whatever the kind, also when the line leaves it out.
  if (point.empty()) return Refuse(kEmptyPointMessage);
  if (action < 0 || action >= static_cast<int>(std::size(kMouseActions))) return {};
  const MouseAction& chosen = kMouseActions[action];
  return {Line(chosen.kindWord, {chosen.fixedField.empty() ? point : chosen.fixedField}), ""};
}

EditorOutcome BuildKeyboardLine(KeyboardKind kind, const KeyboardFields& f) {
  constexpr std::string_view kSetKey = "请先设置对应的按键";
  switch (kind) {
    case KeyboardKind::kSingleKey:
      if (f.keys[5].empty()) return Refuse(kSetKey);
      return {Line("键盘单个按键", {f.keys[5], f.count}), ""};
    case KeyboardKind::kCombination:
      if (f.keys[0].empty() || f.keys[1].empty()) return Refuse("请先设置对应的组合按键，至少两个编辑框键值");
      return {Line("键盘组合按键", {f.keys[0] + f.keys[1] + f.keys[2]}), ""};
    case KeyboardKind::kCharacters:
      if (f.characters.empty()) return Refuse("当前选择的是模拟输入字符，请先设置要输入的字符");
      return {Line("键盘输入字符", {f.characters}), ""};
    case KeyboardKind::kText:
      if (f.text.empty()) return Refuse("当前选择的是模拟输入文本，请先设置要输入的内容");
      return {Line("键盘输入文本", {f.text}), ""};
    case KeyboardKind::kKeyDown:
      if (f.keys[3].empty()) return Refuse(kSetKey);
      return {Line("键盘按键按住", {f.keys[3]}), ""};
    case KeyboardKind::kKeyUp:
      if (f.keys[4].empty()) return Refuse(kSetKey);
      return {Line("键盘按键松开", {f.keys[4]}), ""};
  }
  return {};
}

std::string_view DelayUnitWord(DelayUnit unit) {
  switch (unit) {
    case DelayUnit::kMilliseconds: return "毫秒";
    case DelayUnit::kSeconds: return "秒钟";
    case DelayUnit::kMinutes: return "分钟";
    case DelayUnit::kHours: return "小时";
  }
  return "";
}

std::string BuildDelayLine(DelayUnit unit, std::string_view amount) {
  return Line("延时", {amount, DelayUnitWord(unit)});
}

std::string TemplateWriteFailedMessage(std::string_view path, std::string_view reason) {
  std::string text = "图片没有保存成功，脚本中没有加入找图动作：\r\n";
  text += path;
  if (!reason.empty()) {
    text += "\r\n";
    text += reason;
  }
  return text;
}

EditorOutcome BuildFindImageLine(std::string_view path, int click, int direction) {
  if (path.find(',') != std::string_view::npos) return Refuse(kCommaInPathMessage);
  if (click < 0 || click >= static_cast<int>(kClickWords.size()) || direction < 0 ||
      direction >= static_cast<int>(kDirectionCaptions.size())) {
    return {};
  }
  // The empty last field leaves the line ending in a comma.
  const std::string digit(1, static_cast<char>('0' + direction));
  return {Line("找图", {path, kClickWords[click], digit, ""}), ""};
}

}  // namespace vorrel

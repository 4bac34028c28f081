// The script format: one action per line, lines separated by CR LF, fields by
// the ASCII comma, the first field a fixed kind word. Text here is UTF-8, so a
// separator can never match inside a multi-byte character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// Cuts `text` at every `separator`. A final empty segment (the text ends with
// the separator) is not a segment; every other segment counts, empty ones
// included. An empty text has no segments.
std::vector<std::string_view> SplitSegments(std::string_view text, std::string_view separator);

inline std::vector<std::string_view> SplitScriptLines(std::string_view script) {
  return SplitSegments(script, "\r\n");
}
inline std::vector<std::string_view> SplitFields(std::string_view line) {
  return SplitSegments(line, ",");
}

// The kinds in the order a run tests them; kNone is any other first field.
enum class ActionKind {
  kNone = 0,
  kLeftClick,
  kLeftDoubleClick,
  kRightClick,
  kRightDoubleClick,
  kWheelDown,
  kWheelUp,
  kLeftDown,
  kLeftUp,
  kRightDown,
  kRightUp,
  kMove,
  kMiddleClick,
  kKeyPress,
  kTypeCharacters,
  kKeyDown,
  kKeyUp,
  kSendText,
  kKeyCombination,
  kDelay,
  kFindImage,
  kFindColour,
  kLabel,
  kJump,
};

// Byte-for-byte comparison with the kind words: nothing is trimmed or folded.
ActionKind KindFromWord(std::string_view word);
std::string_view KindWord(ActionKind kind);
// Every kind word, in the order a run tests them.
std::vector<std::string_view> KindWords();
// How many fields a kind reads, the kind word included.
int FieldsRead(ActionKind kind);
// How many fields a line of the kind needs to be an action: as many as it
// reads, except that the count of 键盘单个按键, the wait and the two labels
// of a find line and the count of a jump may be missing.
int FieldsRequired(ActionKind kind);
// Kinds that read a point (x, y) from fields 2 and 3.
bool ReadsPoint(ActionKind kind);

// Modifier mask values of a key combination.
enum ModifierMask : int { kModAlt = 1, kModCtrl = 2, kModShift = 4 };

// The typed form of a 键盘组合按键 line.
struct KeyCombination {
  int modifiers = 0;
  std::string keyName;  // the last part with "键" appended again
  int keyCode = 0;      // 0 when the name is not a known key
  bool alone = false;   // the field names the key only: it is pressed without the modifier sequence
  friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// Reads the combination field ("Ctrl键Shift键S键"): cut at every "键"; the last
// part is the key, "Alt", "Ctrl" and "Shift" before it are modifiers, other
// parts add nothing. Returns false for no parts or for four or more.
bool ReadCombination(std::string_view field, KeyCombination& out);
// The mask bit of a modifier part ("Alt", "Ctrl", "Shift", exactly); 0 for
// any other part.
int ModifierOfPart(std::string_view part);
// The parts before the key that are no modifier (and so add nothing), in order.
std::vector<std::string_view> PartsThatAreNoModifier(std::string_view field);

// A comma would end a field, so the text of a typed or sent text line
// (键盘输入字符, 键盘输入文本) writes one as {逗号}.
inline constexpr std::string_view kCommaWord = "{逗号}";
// The text such a field types: each {逗号} a comma. "{{" is passed over and
// left as it stands (the window's values make it "{" when the line runs),
// so "{{逗号}" types "{逗号}".
std::string TypedTextOfField(std::string_view field);
// The field that types `text` as written: each comma {逗号}; everything
// else, the window's values {参数N} included, as it stands.
std::string FieldOfTypedText(std::string_view text);

// Milliseconds per count of a unit word (毫秒, 秒钟, 分钟, 小时, and 秒, 分,
// 时 for the last three); 0 for any other text.
int64_t MillisecondsPerUnit(std::string_view unitWord);

// The click a find line makes where it found what it looked for.
enum class FoundClick : uint8_t { kNone, kLeft, kLeftDouble, kRight };
// "左键单击", "左键双击", "右键单击"; any other text makes no click.
FoundClick FoundClickFromWord(std::string_view word);
// The words a find line's click field is written with: the three clicks,
// then "不点击", which looks without clicking (the editors offer these).
inline constexpr std::string_view kFoundClickWords[] = {"左键单击", "左键双击", "右键单击", "不点击"};
// Whether `word` is a click field's own word: one of kFoundClickWords, or
// "暂停任务", which earlier editors wrote for no click. Any other text also
// makes no click, but reads like a slip.
bool IsFoundClickWord(std::string_view word);

// The range of a random delay's field, "最小~最大" (also with the full-width
// "～"): the text before and after the first tilde; false when the field
// has none (a plain delay).
bool SplitDelayRange(std::string_view field, std::string_view& low, std::string_view& high);

}  // namespace vorrel

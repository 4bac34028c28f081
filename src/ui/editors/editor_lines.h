// The lines the four action editors write, and the checks they make before
// writing one. Portable: each editor window only reads its controls into
// these functions and appends what they return.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace vorrel {

// The caption of every editor's hint and refusal message boxes.
inline constexpr std::string_view kPromptTitle = "友情提示";

// The input boxes a refusal can point at, so the editor says what is wrong
// next to the box itself.
enum class EditorBox { kNone, kPoint, kKey1, kKey2, kKey3, kKey4, kKey5, kKey6, kCount, kCharacters, kText, kAmount };

// A line ready to append (ending with CR LF), or why there is none: a
// `message` for the "友情提示" box, or a `note` to show next to `box` (a box
// left empty, or a value the line could not carry as meant). The keyboard
// editor says everything next to its boxes.
struct EditorOutcome {
  std::string line = {};
  std::string message = {};
  std::string note = {};
  EditorBox box = EditorBox::kNone;
  bool Ok() const { return message.empty() && note.empty() && !line.empty(); }
};

// The index of the first true entry, as the editors test their radio
// buttons in order; -1 when none is set.
int FirstChecked(std::span<const bool> checked);

// Mouse editor: its twelve radio buttons in the order they are tested.
struct MouseAction {
  std::string_view caption;
  std::string_view kindWord;
  std::string_view fixedField;  // empty: the line carries the point
};
std::span<const MouseAction> MouseActions();
inline constexpr std::string_view kEmptyPointMessage = "请先拖动光圈到需要点击的位置,松开鼠标";

// `action` indexes MouseActions(). A line that carries the point needs two
// whole numbers within the 16 bits a mouse message holds, separated by a
// comma (blanks around them are dropped); the other lines need no point.
EditorOutcome BuildMouseLine(int action, std::string_view point);

// Keyboard editor: its six kinds in the order they are tested.
enum class KeyboardKind { kSingleKey, kCombination, kCharacters, kText, kKeyDown, kKeyUp };
inline constexpr int kKeyboardKindCount = 6;

struct KeyboardFields {
  std::array<std::string, 6> keys;  // key boxes 1 to 6 ("编辑框_键1" ...)
  std::string count;                // "编辑框_键7"
  std::string characters;           // "编辑框_输入的字符"
  std::string text;                 // "编辑框_输入的文本"
};

// Every refusal is a note next to its box. Besides the empty boxes: key
// names must be in the key table, the count a whole number of at least 1, a
// combination's keys before the last Ctrl, Shift or Alt (each once). A comma
// in a text is written {逗号}, which types it, since a comma itself would end
// the field.
EditorOutcome BuildKeyboardLine(KeyboardKind kind, const KeyboardFields& fields);

// Delay editor: the units in the order they are tested.
enum class DelayUnit { kMilliseconds, kSeconds, kMinutes, kHours };
inline constexpr int kDelayUnitCount = 4;
std::string_view DelayUnitWord(DelayUnit unit);
// The amount must be a whole number from 0 up to what makes 2^31 - 1
// milliseconds (about 24 days) in its unit; blanks around it are dropped.
EditorOutcome BuildDelayLine(DelayUnit unit, std::string_view amount);

// Find-image editor: click words and search directions, by radio order.
inline constexpr std::array<std::string_view, 4> kClickWords = {"左键单击", "左键双击", "右键单击", "暂停任务"};
inline constexpr std::array<std::string_view, 4> kDirectionCaptions = {"从左上到右下", "从左下到右上", "从右上到左下",
                                                                       "从右下到左上"};
inline constexpr std::string_view kNoTemplateMessage = "还没有截图：请先点“截图”，在屏幕上拖出要找的图片。";
inline constexpr std::string_view kTemplateTooSmallMessage =
    "截图太小，没有截到任何像素：请点“截图”，拖出比一个像素大的区域。";
inline constexpr std::string_view kCommaInPathMessage =
    "图片的路径中不能有英文逗号“,”（脚本用它分隔各项），请换一个文件名或文件夹。";
// The refusal when the template file could not be written.
std::string TemplateWriteFailedMessage(std::string_view path, std::string_view reason);

// The template's file name with ".bmp" added when its last part has no
// extension (the bytes are a bitmap file either way).
std::string WithBitmapExtension(std::string_view path);

// Refuses a path the line could not carry (a comma splits fields); empty
// message when the path is fine.
EditorOutcome BuildFindImageLine(std::string_view path, int click, int direction);

}  // namespace vorrel

// The lines the action editors write, and the checks they make before
// writing one. Portable: each editor window only reads its controls into
// these functions and appends what they return.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/image/colour_pattern.h"
#include "automation/window_system.h"
#include "script/script_action.h"

namespace vorrel {

// The caption of every editor's hint and refusal message boxes.
inline constexpr std::string_view kPromptTitle = "友情提示";

// The input boxes a refusal can point at, so the editor says what is wrong
// next to the box itself.
enum class EditorBox {
  kNone,
  kPoint,
  kKey1,
  kKey2,
  kKey3,
  kKey4,
  kKey5,
  kKey6,
  kCount,
  kCharacters,
  kText,
  kAmount,
  kWait,           // a find line's wait
  kFoundLabel,     // where a find goes on after a find
  kNotFoundLabel,  // where it goes on after none
  kArea,           // the find-colour rectangle
  kTolerance,      // the find-colour points' tolerance
  kPoints,         // the find-colour points' list
  kLabelName,      // the flow editor's label
  kJumpLabel,      // the flow editor's jump target
  kJumpTimes,      // the flow editor's jump count
};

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
// milliseconds (about 24 days) in its unit, or a range of two such numbers,
// "最小~最大" (also with the full-width "～"), written smallest first; blanks
// around the numbers are dropped.
EditorOutcome BuildDelayLine(DelayUnit unit, std::string_view amount);

// Find-image and find-colour editors: click words (the last looks without
// clicking) and search directions, by radio order.
inline constexpr std::array<std::string_view, 4> kClickWords = {"左键单击", "左键双击", "右键单击", "不点击"};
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

// The find editors' wait (milliseconds) and the labels to go on at after a
// find and after none, as typed; all empty: one look, then the next line.
struct FindThenFields {
  std::string wait;
  std::string found;
  std::string notFound;
};

// Refuses a path the line could not carry (a comma splits fields) in a
// message, and a wait or label the line could not carry next to its box
// (FindThenProblem). With the three fields empty the line is the form every
// version reads, "找图,PATH,CLICK,DIRECTION,".
EditorOutcome BuildFindImageLine(std::string_view path, int click, int direction, const FindThenFields& then = {});

// What is wrong with a find's wait or labels, as a note on its box; an
// outcome without a note when nothing is. The wait is empty or a whole
// number of milliseconds up to 2^31 - 1; a label is empty or a name a label
// line can carry (LabelNameProblem).
EditorOutcome FindThenProblem(const FindThenFields& then);
// The fields as a line carries them (FindThenProblem said nothing).
FindThen FindThenOf(const FindThenFields& fields);

// Find-colour editor: a point clicked on the frozen screen, in screen
// pixels, with the colour it showed and the tolerance it takes.
struct PickedPoint {
  Point screen;
  Rgb colour;
  Rgb tolerance;
  friend bool operator==(const PickedPoint&, const PickedPoint&) = default;
};

// The pattern of the points: the first is the point the line clicks, every
// other at its offset from the first.
ColourPattern PatternOfPoints(std::span<const PickedPoint> points);
// A row of the points' list: the offset ("0,0" for the first), the colour
// and the tolerance, both RRGGBB ("精确" for none).
std::array<std::string, 3> PointRowTexts(std::span<const PickedPoint> points, size_t index);
// Six hexadecimal digits, as a tolerance is written ("101010"); empty text
// is no tolerance. False for anything else.
bool ReadTolerance(std::string_view text, Rgb& tolerance);
std::string ToleranceText(const Rgb& tolerance);
// The area box's text for a rectangle dragged on the screen (`screen`,
// right and bottom exclusive) over a window whose client area starts at
// `clientOrigin`: "LEFT,TOP,RIGHT,BOTTOM" in client pixels, right and
// bottom inclusive as the line has them, cut at 0 on the left and top.
std::string AreaTextOf(const Rect& screen, Point clientOrigin);
// The whole client area: the area box's text before a rectangle is marked.
inline constexpr std::string_view kWholeWindowArea = "0,0,9999,9999";

struct FindColourFields {
  std::string area;  // "LEFT,TOP,RIGHT,BOTTOM"
  std::vector<PickedPoint> points;
  int click = 0;  // indexes kClickWords
  FindThenFields then;
};
inline constexpr std::string_view kNoPointsMessage = "还没有取色：请先点“截屏取色”，在屏幕上单击要找的点。";
// "找色,LEFT,TOP,RIGHT,BOTTOM,PATTERN,CLICK[,WAIT,FOUND,NOTFOUND]". The area
// is four whole numbers from 0 to 99999, left not past right, top not past
// bottom; the points 1 to kMaxColourPoints at distinct offsets.
EditorOutcome BuildFindColourLine(const FindColourFields& fields);

inline constexpr std::string_view kNoLabelsMessage =
    "脚本中还没有标签：先用“加入流程动作”加一个标签，或直接在框中写标签名。";

// Flow editor: "标签,NAME", refused next to its box for a name a line cannot
// carry or one of `existing` (a label named twice is a script error).
EditorOutcome BuildLabelLine(std::string_view name, std::span<const std::string> existing);
// "跳转,LABEL", or "跳转,LABEL,TIMES" when `times` is not empty (a whole
// number from 0 to 2^31 - 1). The label may come later in the script.
EditorOutcome BuildJumpLine(std::string_view label, std::string_view times);

}  // namespace vorrel

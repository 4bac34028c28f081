// A script line read once into what a run does with it: a typed action per
// kind (a point, a key and its count, a combination and its mask, a delay,
// a find with its click), so that nothing downstream splits fields or
// compares words again. The worker runs these; `check`, the warnings before
// a run and the diagnosis read them too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "automation/image/colour_search.h"
#include "script/action_line.h"

namespace vorrel {

// A point in the window's client area, as a mouse line gives it.
struct PointAt {
  int32_t x = 0, y = 0;
  friend bool operator==(const PointAt&, const PointAt&) = default;
};

// A key as a line names it, and its virtual-key code (0: not a known key,
// which sends nothing).
struct NamedKey {
  std::string name;
  int code = 0;
  friend bool operator==(const NamedKey&, const NamedKey&) = default;
};

// 键盘单个按键: the key pressed `count` times (0 or less presses once).
struct KeyPressAction {
  NamedKey key;
  int32_t count = 0;
  friend bool operator==(const KeyPressAction&, const KeyPressAction&) = default;
};

// 键盘按键按住 / 键盘按键松开.
struct KeyHoldAction {
  NamedKey key;
  friend bool operator==(const KeyHoldAction&, const KeyHoldAction&) = default;
};

// 键盘输入字符 / 键盘输入文本: the text typed ({逗号} already a comma; the
// window's values are filled in when the line runs).
struct TextAction {
  std::string text;
  friend bool operator==(const TextAction&, const TextAction&) = default;
};

// 延时: a count of the unit, drawn evenly from low..high each time the line
// runs (low == high for a plain delay; a random one "最小~最大" may give
// them either way round).
struct DelayAction {
  int64_t low = 0;
  int64_t high = 0;
  int64_t millisecondsPerUnit = 1;
  bool IsRange() const { return low != high; }
  friend bool operator==(const DelayAction&, const DelayAction&) = default;
};

// Where the run goes on after a line: at a label, or at the next line.
struct JumpTarget {
  std::string label;  // empty: the next line
  // The label's line, from 0, once the whole script is read (ParseScript);
  // -1 for the next line, and for a label not (yet) found.
  int32_t index = -1;
  friend bool operator==(const JumpTarget&, const JumpTarget&) = default;
};

// What a find line does after its search: it keeps looking, capture and
// search every 50 to 80 ms, for up to `waitMs` (0: one look), then goes on
// at `found` (after its click) or at `notFound`.
struct FindThen {
  int64_t waitMs = 0;
  JumpTarget found;
  JumpTarget notFound;
  friend bool operator==(const FindThen&, const FindThen&) = default;
};

// 找图: the template paths (one, or several joined by "|"; the window's
// values are filled in when the line runs), the click at the found point
// and the search direction.
struct FindImageAction {
  std::string paths;
  FoundClick click = FoundClick::kNone;
  int32_t direction = 0;
  FindThen then;
  friend bool operator==(const FindImageAction&, const FindImageAction&) = default;
};

// 找色: the rectangle to search, in client coordinates with right and
// bottom inclusive (clipped to the client area; 0,0,9999,9999 is all of it), the colour text as written (for the log; a colour takes no
// per-window values) and its pattern prepared for the search, once for the
// line; the click at the first point and what follows.
struct FindColourAction {
  Rect area;
  std::string colour;
  PreparedColourPattern pattern;
  FoundClick click = FoundClick::kNone;
  FindThen then;
  friend bool operator==(const FindColourAction& a, const FindColourAction& b) {
    return a.area == b.area && a.colour == b.colour && a.pattern.anchor == b.pattern.anchor &&
           a.pattern.points == b.pattern.points && a.click == b.click && a.then == b.then;
  }
};

// 标签: a place the script's jumps and finds go on at; it does nothing.
struct LabelAction {
  std::string name;
  friend bool operator==(const LabelAction&, const LabelAction&) = default;
};

// 跳转: goes on at its label, every time (`times` < 0) or at most `times`
// times, then falls through to the next line, which starts its count
// afresh. A pass keeps the counts (`counter` is the jump's place among
// them, from 0, once the whole script is read), so jumps never cross passes.
struct JumpAction {
  JumpTarget target;
  int32_t times = -1;
  int32_t counter = -1;
  friend bool operator==(const JumpAction&, const JumpAction&) = default;
};

// The details of the find kinds live on the heap, shared by copies: a
// script is mostly small lines, and each line takes the room of the
// largest kind it could be.
template <class T>
struct Boxed {
  std::shared_ptr<T> value;
};

// One line read as a run reads it.
struct ParsedAction {
  enum class Problem : uint8_t {
    kNone,
    kUnknownKind,
    kTooFewFields,
    kUnknownUnit,
    kTooManyKeys,
    kNoKey,
    kBadColour,    // the colour text is no pattern (ParseColourPattern says why)
    kNoLabelName,  // a label or a jump without a name
  };
  using Details = std::variant<std::monostate, PointAt, KeyPressAction, KeyHoldAction, TextAction, KeyCombination,
                               DelayAction, Boxed<FindImageAction>, Boxed<FindColourAction>, LabelAction, JumpAction>;

  ActionKind kind = ActionKind::kNone;
  Problem problem = Problem::kUnknownKind;
  // What the kind needs; monostate for the kinds that need nothing (wheel
  // turns, button downs and ups) and for lines that are no action.
  Details details;

  bool IsAction() const { return problem == Problem::kNone; }
  // The details of the kind; only for an action of a kind that has them.
  template <class T>
  const T& As() const {
    if constexpr (std::is_same_v<T, FindImageAction> || std::is_same_v<T, FindColourAction>) {
      return *std::get<Boxed<T>>(details).value;
    } else {
      return std::get<T>(details);
    }
  }
  // The same to change, for whoever reads the whole script (the jump
  // targets); a find's details are copied first when another copy shares them.
  template <class T>
  T& Edit() {
    if constexpr (std::is_same_v<T, FindImageAction> || std::is_same_v<T, FindColourAction>) {
      std::shared_ptr<T>& value = std::get<Boxed<T>>(details).value;
      if (value.use_count() > 1) value = std::make_shared<T>(*value);
      return *value;
    } else {
      return std::get<T>(details);
    }
  }
  // The line's jump targets (a jump's one, a find's two); none for others.
  std::vector<JumpTarget*> Targets();
};

// A line with too few fields, an unknown unit word, an unusable key
// combination, a colour that is no pattern or a label without a name is no
// action: it does nothing, and `problem` says why. Its jump targets name
// their labels; which lines those are only the whole script tells
// (ParseScript).
ParsedAction ParseActionLine(std::string_view line);

// A line as `check` and the warnings read it: its fields as written (views
// into the line's text, which must outlive it) beside the action a run
// makes of them.
struct LineReading {
  std::vector<std::string_view> fields;
  ParsedAction action;
};
LineReading ReadActionLine(std::string_view line);

}  // namespace vorrel

// A script line read once into what a run does with it: a typed action per
// kind (a point, a key and its count, a combination and its mask, a delay,
// a find with its click), so that nothing downstream splits fields or
// compares words again. The worker runs these; `check`, the warnings before
// a run and the diagnosis read them too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

// 延时: a count of the unit, drawn from low..high each time the line runs
// (equal for a plain delay).
struct DelayAction {
  int64_t low = 0;
  int64_t high = 0;
  int64_t millisecondsPerUnit = 1;
  friend bool operator==(const DelayAction&, const DelayAction&) = default;
};

// 找图: the template paths (one, or several joined by "|"; the window's
// values are filled in when the line runs), the click at the found point
// and the search direction.
struct FindImageAction {
  std::string paths;
  FoundClick click = FoundClick::kNone;
  int32_t direction = 0;
  friend bool operator==(const FindImageAction&, const FindImageAction&) = default;
};

// One line read as a run reads it.
struct ParsedAction {
  enum class Problem : uint8_t { kNone, kUnknownKind, kTooFewFields, kUnknownUnit, kTooManyKeys, kNoKey };
  using Details = std::variant<std::monostate, PointAt, KeyPressAction, KeyHoldAction, TextAction, KeyCombination,
                               DelayAction, FindImageAction>;

  ActionKind kind = ActionKind::kNone;
  Problem problem = Problem::kUnknownKind;
  // What the kind needs; monostate for the kinds that need nothing (wheel
  // turns, button downs and ups) and for lines that are no action.
  Details details;

  bool IsAction() const { return problem == Problem::kNone; }
  // The details of the kind; only for an action of a kind that has them.
  template <class T>
  const T& As() const {
    return std::get<T>(details);
  }
};

// A line with too few fields, an unknown unit word or an unusable key
// combination is no action: it does nothing, and `problem` says why.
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

#include "script/script_action.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/integer_text.h"
#include "script/key_names.h"

namespace vorrel {
namespace {

// The first fields of a line, cut as SplitFields cuts them, without
// allocating: a run parses every line of a script at once, 100,000 of them
// in a big one. Every field a kind reads is among the kept ones.
struct FirstFields {
  static constexpr size_t kKept = 12;
  std::array<std::string_view, kKept> at;
  size_t count = 0;  // all the line's fields, kept or not
};

FirstFields CutFirstFields(std::string_view line) {
  FirstFields f;
  size_t start = 0;
  while (start < line.size()) {
    const size_t comma = line.find(',', start);
    const size_t end = comma == std::string_view::npos ? line.size() : comma;
    if (f.count < FirstFields::kKept) f.at[f.count] = line.substr(start, end - start);
    ++f.count;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return f;
}

NamedKey KeyOf(std::string_view name) { return {std::string(name), KeyCodeFromName(name)}; }

template <class T>
Boxed<T> Box(T value) {
  return {std::make_shared<T>(std::move(value))};
}

// Fields from `first` on of a find line: the wait, the label after a find
// and the label after none; a missing field reads as an empty one.
template <class Field>
FindThen ThenOf(const Field& field, size_t count, size_t first) {
  const auto at = [&](size_t i) { return i < count ? field(i) : std::string_view(); };
  FindThen then;
  const int64_t wait = ReadInteger(at(first));
  then.waitMs = wait > 0 ? wait : 0;
  then.found.label = at(first + 1);
  then.notFound.label = at(first + 2);
  return then;
}

// `field(i)` is field i of the line for every i below `count` that a kind reads.
template <class Field>
ParsedAction ParseFields(const Field& field, size_t count) {
  using P = ParsedAction::Problem;
  ParsedAction a;
  a.kind = count == 0 ? ActionKind::kNone : KindFromWord(field(0));
  if (a.kind == ActionKind::kNone) {
    a.problem = P::kUnknownKind;
    return a;
  }
  if (static_cast<int>(count) < FieldsRequired(a.kind)) {
    a.problem = P::kTooFewFields;
    return a;
  }
  a.problem = P::kNone;
  if (ReadsPoint(a.kind)) {
    a.details = PointAt{ReadInteger32(field(1)), ReadInteger32(field(2))};
    return a;
  }
  switch (a.kind) {
    case ActionKind::kKeyPress:
      // The count read from a missing field is that of an empty one.
      a.details = KeyPressAction{KeyOf(field(1)), count > 2 ? ReadInteger32(field(2)) : 0};
      break;
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp: a.details = KeyHoldAction{KeyOf(field(1))}; break;
    case ActionKind::kTypeCharacters:
    case ActionKind::kSendText: a.details = TextAction{TypedTextOfField(field(1))}; break;
    case ActionKind::kKeyCombination: {
      KeyCombination combination;
      if (!ReadCombination(field(1), combination)) {
        a.problem = field(1).empty() ? P::kNoKey : P::kTooManyKeys;
        break;
      }
      a.details = std::move(combination);
      break;
    }
    case ActionKind::kDelay: {
      const int64_t perUnit = MillisecondsPerUnit(field(2));
      if (perUnit == 0) {
        a.problem = P::kUnknownUnit;
        break;
      }
      std::string_view low, high;
      if (SplitDelayRange(field(1), low, high)) {
        a.details = DelayAction{ReadInteger(low), ReadInteger(high), perUnit};
      } else {
        const int64_t value = ReadInteger(field(1));
        a.details = DelayAction{value, value, perUnit};
      }
      break;
    }
    case ActionKind::kFindImage:
      a.details = Box(FindImageAction{std::string(field(1)), FoundClickFromWord(field(2)), ReadInteger32(field(3)),
                                      ThenOf(field, count, 4)});
      break;
    case ActionKind::kFindColour: {
      std::string error;
      const std::optional<ColourPattern> pattern = ParseColourPattern(field(5), error);
      if (!pattern) {
        a.problem = P::kBadColour;
        break;
      }
      FindColourAction find;
      find.area = {ReadInteger32(field(1)), ReadInteger32(field(2)), ReadInteger32(field(3)), ReadInteger32(field(4))};
      find.colour = field(5);
      find.pattern = PrepareColourPattern(*pattern);
      find.click = FoundClickFromWord(field(6));
      find.then = ThenOf(field, count, 7);
      a.details = Box(std::move(find));
      break;
    }
    case ActionKind::kLabel:
      if (field(1).empty()) {
        a.problem = P::kNoLabelName;
        break;
      }
      a.details = LabelAction{std::string(field(1))};
      break;
    case ActionKind::kJump: {
      if (field(1).empty()) {
        a.problem = P::kNoLabelName;
        break;
      }
      // No count, or an empty one: every time; one below 0 never jumps.
      const bool counted = count > 2 && !field(2).empty();
      a.details = JumpAction{{std::string(field(1))}, counted ? std::max(0, ReadInteger32(field(2))) : -1};
      break;
    }
    default: break;
  }
  return a;
}

}  // namespace

std::vector<JumpTarget*> ParsedAction::Targets() {
  if (!IsAction()) return {};
  switch (kind) {
    case ActionKind::kJump: return {&Edit<JumpAction>().target};
    case ActionKind::kFindImage: {
      FindThen& then = Edit<FindImageAction>().then;
      return {&then.found, &then.notFound};
    }
    case ActionKind::kFindColour: {
      FindThen& then = Edit<FindColourAction>().then;
      return {&then.found, &then.notFound};
    }
    default: return {};
  }
}

ParsedAction ParseActionLine(std::string_view line) {
  const FirstFields f = CutFirstFields(line);
  return ParseFields([&f](size_t i) { return f.at[i]; }, f.count);
}

LineReading ReadActionLine(std::string_view line) {
  LineReading r;
  r.fields = SplitFields(line);
  r.action = ParseFields([&r](size_t i) { return r.fields[i]; }, r.fields.size());
  return r;
}

}  // namespace vorrel

#include "script/script_action.h"

#include <array>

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
    case ActionKind::kKeyUp:
      a.details = KeyHoldAction{KeyOf(field(1))};
      break;
    case ActionKind::kTypeCharacters:
    case ActionKind::kSendText:
      a.details = TextAction{TypedTextOfField(field(1))};
      break;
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
      const int64_t value = ReadInteger(field(1));
      a.details = DelayAction{value, value, perUnit};
      break;
    }
    case ActionKind::kFindImage:
      a.details = FindImageAction{std::string(field(1)), FoundClickFromWord(field(2)), ReadInteger32(field(3))};
      break;
    default:
      break;
  }
  return a;
}

}  // namespace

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

#include "script/line_format.h"

#include <initializer_list>
#include <vector>

namespace vorrel {
namespace {

std::string Line(ActionKind kind, std::initializer_list<std::string_view> fields) {
  std::string line(KindWord(kind));
  for (std::string_view field : fields) {
    line += ',';
    line += field;
  }
  return line;
}

// The wait and the two labels as fields, the empty ones at the end left out.
void AppendThen(std::string& line, const FindThen& then) {
  std::vector<std::string> fields{then.waitMs > 0 ? std::to_string(then.waitMs) : "", then.found.label,
                                  then.notFound.label};
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  for (const std::string& field : fields) line += "," + field;
}

}  // namespace

std::string_view FoundClickWord(FoundClick click) {
  switch (click) {
    case FoundClick::kLeft: return kFoundClickWords[0];
    case FoundClick::kLeftDouble: return kFoundClickWords[1];
    case FoundClick::kRight: return kFoundClickWords[2];
    case FoundClick::kNone: break;
  }
  return kFoundClickWords[3];
}

std::string FindImageLine(std::string_view paths, FoundClick click, int direction, const FindThen& then) {
  std::string line = Line(ActionKind::kFindImage, {paths, FoundClickWord(click), std::to_string(direction)});
  const size_t plain = line.size();
  AppendThen(line, then);
  // The empty fifth field leaves the line ending in a comma, as it always did.
  if (line.size() == plain) line += ',';
  return line;
}

std::string FindColourLine(const Rect& area, std::string_view colour, FoundClick click, const FindThen& then) {
  std::string line =
      Line(ActionKind::kFindColour, {std::to_string(area.left), std::to_string(area.top), std::to_string(area.right),
                                     std::to_string(area.bottom), colour, FoundClickWord(click)});
  AppendThen(line, then);
  return line;
}

std::string LabelLine(std::string_view name) { return Line(ActionKind::kLabel, {name}); }

std::string JumpLine(std::string_view label, int32_t times) {
  if (times < 0) return Line(ActionKind::kJump, {label});
  return Line(ActionKind::kJump, {label, std::to_string(times)});
}

std::string DelayLine(int64_t low, int64_t high, std::string_view unitWord) {
  const std::string amount = low == high ? std::to_string(low) : std::to_string(low) + "~" + std::to_string(high);
  return Line(ActionKind::kDelay, {amount, unitWord});
}

std::string LabelNameProblem(std::string_view name) {
  if (name.empty()) return "标签名不能为空";
  if (name.find(',') != std::string_view::npos) return "标签名中不能有英文逗号“,”（脚本用它分隔各项）";
  if (name.find_first_of("\r\n") != std::string_view::npos) return "标签名中不能换行";
  return {};
}

}  // namespace vorrel

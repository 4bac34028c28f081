#include "cli/line_warnings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "automation/image/find_image.h"
#include "script/window_values.h"

namespace vorrel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether a field reads as the number it shows: white space, an optional
// sign and digits, nothing after them.
bool IsWholeNumber(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const size_t digits = i;
  while (i < field.size() && field[i] >= '0' && field[i] <= '9') ++i;
  return i > digits && i == field.size();
}

void CheckNumber(const std::vector<std::string>& fields, size_t index, const char* name, int64_t reads,
                 std::vector<std::string>& out) {
  if (index >= fields.size() || IsWholeNumber(fields[index])) return;
  out.push_back(std::string(name) + " \"" + fields[index] + "\" is not a number (reads " + std::to_string(reads) +
                ")");
}

// How many fields a line of the kind carries as the editors write it: the
// fields a run reads, and the fixed second field ("一次", "不松开",
// "已松开") of the wheel, press and release lines.
size_t FieldsCarried(ActionKind kind) {
  return static_cast<size_t>(std::max(FieldsRead(kind), ReadsPoint(kind) || FieldsRead(kind) > 1 ? 0 : 2));
}

// Fields past those a line carries are never read: most often another line
// that was glued onto this one when it lacked its line break.
void CheckExtraFields(const ParsedAction& a, std::vector<std::string>& out) {
  const size_t carried = FieldsCarried(a.kind);
  if (a.fields.size() <= carried) return;
  std::string rest;
  for (size_t i = carried; i < a.fields.size(); ++i) rest += (i == carried ? "" : ",") + a.fields[i];
  if (a.kind == ActionKind::kTypeCharacters || a.kind == ActionKind::kSendText) {
    out.push_back("the text ends at the first comma: \"" + rest + "\" is not sent");
  } else {
    out.push_back("extra fields after field " + std::to_string(carried) + " are ignored: \"" + rest + "\"");
  }
}

void CheckKey(const std::string& name, int code, std::vector<std::string>& out) {
  if (code == 0) out.push_back("key name \"" + name + "\" is not in the key table (nothing is sent)");
}

}  // namespace

bool FileExistsOnDisk(const std::string& path) {
  std::error_code error;
  const std::filesystem::path p(std::u8string(path.begin(), path.end()));
  return std::filesystem::is_regular_file(p, error);
}

std::vector<std::string> LineWarnings(const ParsedAction& a, const FileExists& exists) {
  std::vector<std::string> out;
  if (!a.IsAction()) return out;
  const std::vector<std::string>& f = a.fields;
  if (ReadsPoint(a.kind)) {
    CheckNumber(f, 1, "x", a.x, out);
    CheckNumber(f, 2, "y", a.y, out);
  }
  switch (a.kind) {
    case ActionKind::kKeyPress:
      CheckKey(a.keyName, a.keyCode, out);
      // The keyboard editor writes an empty count for one press.
      if (f.size() > 2 && !f[2].empty()) CheckNumber(f, 2, "count", a.count, out);
      break;
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp:
      CheckKey(a.keyName, a.keyCode, out);
      break;
    case ActionKind::kKeyCombination: {
      const std::vector<std::string_view> parts = SplitSegments(f[1], "键");
      for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] != "Alt" && parts[i] != "Ctrl" && parts[i] != "Shift") {
          out.push_back("\"" + std::string(parts[i]) + "\" is not Alt, Ctrl or Shift (adds no modifier)");
        }
      }
      CheckKey(a.combination.keyName, a.combination.keyCode, out);
      break;
    }
    case ActionKind::kDelay:
      CheckNumber(f, 1, "delay", a.delayValue, out);
      if (a.delayValue < 0) out.push_back("delay " + std::to_string(a.delayValue) + " is below 0");
      break;
    case ActionKind::kFindImage:
      if (a.path.empty()) out.push_back("no template path");
      for (const std::string& path : SplitTemplatePaths(a.path)) {
        // A path made of per-window values names a file only at the run.
        if (ValueFieldsUsed(path).empty() && !exists(path)) {
          out.push_back("template \"" + path + "\" does not exist");
        }
      }
      if (f.size() > 3 && !IsWholeNumber(f[3])) {
        CheckNumber(f, 3, "direction", a.direction, out);
      } else if (a.direction < 0 || a.direction > 3) {
        out.push_back("direction " + std::to_string(a.direction) + " is not 0, 1, 2 or 3");
      }
      break;
    default:
      break;
  }
  CheckExtraFields(a, out);
  return out;
}

}  // namespace vorrel

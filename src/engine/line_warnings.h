// What `check` and the warnings before a run say about a line: why a line
// does nothing, and where an action line will not do what it seems to say
// (values a run reads differently, things a run will not find). Each is a
// finding with the words of the line it concerns and, where a slip is
// likely, the word that was probably meant; `check`, the program and the
// runner's warnings before a run all word it the same (ChineseText).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/action_line.h"

namespace vorrel {

// True when `path` names an existing file.
using FileExists = std::function<bool(const std::string& path)>;
bool FileExistsOnDisk(const std::string& path);

struct LineFinding {
  enum class Kind {
    // The line does nothing.
    kEmptyLine,
    kUnknownKind,    // text: the first field
    kTooFewFields,   // text: the kind word; number: fields read, other: fields the line has
    kUnknownUnit,    // text: the unit field
    kTooManyKeys,    // text: the combination field
    kNoKey,
    // The line runs, but not as it reads.
    kNotANumber,      // field: which; text: as written; number: what it reads as
    kUnknownKey,      // text: the key name
    kNotAModifier,    // text: the part before the key
    kDelayBelowZero,  // number: the delay
    kNoTemplatePath,
    kMissingTemplate,  // text: the path
    kBadDirection,     // number: the direction
    kTextEndsAtComma,  // text: what is left out
    kExtraFields,      // number: the fields the line carries; text: the rest
  };
  enum class Field { kNone, kX, kY, kCount, kDelay, kDirection };

  Kind kind = Kind::kEmptyLine;
  Field field = Field::kNone;
  std::string text;
  int64_t number = 0;
  int64_t other = 0;
  std::string suggestion;  // the word probably meant; empty when none is near

  // A finding about a file the run looks for, rather than about the line.
  bool AboutTemplateFile() const { return kind == Kind::kMissingTemplate; }
};

// Why a line that is no action does nothing; none for an action line.
std::optional<LineFinding> LineProblem(const ParsedAction& action);

// The warnings of one parsed action line, in field order.
std::vector<LineFinding> LineWarnings(const ParsedAction& action, const FileExists& exists = FileExistsOnDisk);

// "没有这种动作“点击”", "键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）".
std::string ChineseText(const LineFinding& finding);

}  // namespace vorrel

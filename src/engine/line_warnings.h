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

#include "script/parsed_script.h"
#include "script/script_action.h"

namespace vorrel {

// True when `path` names an existing file.
using FileExists = std::function<bool(const std::string& path)>;
bool FileExistsOnDisk(const std::string& path);

struct LineFinding {
  enum class Kind {
    // The line does nothing.
    kEmptyLine,
    kUnknownKind,   // text: the first field
    kTooFewFields,  // text: the kind word; number: fields read, other: fields the line has
    kUnknownUnit,   // text: the unit field
    kTooManyKeys,   // text: the combination field
    kNoKey,
    kBadColour,    // text: the colour field; detail: why it is no pattern
    kNoLabelName,  // text: the kind word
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
    kUnknownClick,     // text: the click field (no click is made)
    kWaitBelowZero,    // number: the wait (one look)
    kReversedRange,    // number: low, other: high (drawn between them all the same)
    kEmptyArea,        // a find-colour area whose right is left of its left or bottom above its top
    kTimesBelowZero,   // number: the jump's count (it never jumps)
  };
  enum class Field { kNone, kX, kY, kCount, kDelay, kDirection, kWait, kLeft, kTop, kRight, kBottom, kTimes };

  Kind kind = Kind::kEmptyLine;
  Field field = Field::kNone;
  std::string text;
  int64_t number = 0;
  int64_t other = 0;
  std::string suggestion;  // the word probably meant; empty when none is near
  std::string detail;      // kBadColour: the pattern reader's words

  // A finding about a file the run looks for, rather than about the line.
  bool AboutTemplateFile() const { return kind == Kind::kMissingTemplate; }
};

// Why a line that is no action does nothing; none for an action line.
std::optional<LineFinding> LineProblem(const LineReading& line);

// The warnings of one action line, in field order.
std::vector<LineFinding> LineWarnings(const LineReading& line, const FileExists& exists = FileExistsOnDisk);

// "没有这种动作“点击”", "键名“Enter键”不在键表里，不会按任何键（是不是“回车键”？）".
std::string ChineseText(const LineFinding& finding);

// "跳转到的标签“a”不存在", "标签“a”和第2行的标签同名": what keeps a script
// from running, without the line number.
std::string ChineseText(const ScriptError& error);

}  // namespace vorrel

// Script lines written from their values, as the editors append them
// (without the CR LF that ends a line in the action area). Each reads back
// through ParseActionLine as the values it was written from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/script_action.h"

namespace vorrel {

// The word a line writes for a click: "左键单击", "左键双击", "右键单击", or
// "不点击" for none.
std::string_view FoundClickWord(FoundClick click);

// "找图,PATHS,CLICK,DIRECTION," while `then` waits for nothing and names
// no label (the form lines had before waits, which every version reads);
// with a wait or a label "找图,PATHS,CLICK,DIRECTION,WAIT,FOUND,NOTFOUND",
// empty fields at the end left out and a wait of 0 written as empty. Only
// the labels' names of `then` are written.
std::string FindImageLine(std::string_view paths, FoundClick click, int direction, const FindThen& then = {});

// "找色,LEFT,TOP,RIGHT,BOTTOM,COLOUR,CLICK[,WAIT,FOUND,NOTFOUND]", empty
// fields at the end left out. `colour` is a pattern's text
// (FormatColourPattern).
std::string FindColourLine(const Rect& area, std::string_view colour, FoundClick click, const FindThen& then = {});

std::string LabelLine(std::string_view name);  // "标签,NAME"
// "跳转,LABEL", or with a count "跳转,LABEL,TIMES" (times >= 0).
std::string JumpLine(std::string_view label, int32_t times = -1);
// "延时,LOW,UNIT", or "延时,LOW~HIGH,UNIT" where high differs.
std::string DelayLine(int64_t low, int64_t high, std::string_view unitWord);

// Why `name` cannot be a label's name, in the editors' words; empty when it
// can. A name is any text without a comma (which would end the field) and
// without a line break; it is compared as written, blanks included.
std::string LabelNameProblem(std::string_view name);

}  // namespace vorrel

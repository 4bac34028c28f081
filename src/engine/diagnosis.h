// Why a window will not work, before the run: a look at one target window
// and, given a script, at each of its lines against that window, as a run
// would carry them out. It sends the window nothing a run would act on:
// one empty message to see that it answers, the questions a run's keyboard
// delivery asks of its controls, and what a find-image line's capture asks
// (a covered window is drawn by the system); that one capture is searched
// by the find-image and find-colour lines alike. The findings carry their
// words, in plain Chinese, so the runner prints them and the program shows
// them alike.
//
// A window's own values ({参数N}) are filled in where a run fills them
// (the paths a find-image line reads), but no finding shows them: the words
// name the field as the line writes it, and the text of a control that
// takes typing (which may hold a value typed earlier) is never quoted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "automation/image/graphics_port.h"
#include "automation/window_system.h"
#include "engine/diagnosis_port.h"
#include "script/parsed_script.h"
#include "script/window_values.h"

namespace vorrel {

enum class Severity {
  kStandsInTheWay,  // the window, or the line, will not do what the script means
  kNote,            // worth knowing; the run goes on as it would
};

enum class FindingKind {
  // The window.
  kMissing,        // "不存在": no such window
  kNotAnswering,   // "未响应": no answer within kAnswerTimeoutMs
  kHigherRights,   // its program runs at a higher integrity level than ours
  kRightsUnknown,  // its program's level cannot be read
  kMinimised,      // "最小化": input arrives, no picture can be captured
  kHidden,         // input arrives; the system has to draw its picture
  kNoPicture,      // the capture gives no pixels
  kOneColour,      // the capture is a single colour
  kScale,          // its DPI differs from the script's (or the system's)
  // A line.
  kOutside,         // "窗口外": the point lies outside the client area
  kNoReceiver,      // no visible, enabled window holds the point: nothing is sent
  kOnDisabled,      // "禁用": the control at the point is disabled
  kOnHidden,        // the control at the point is hidden
  kControlAtPoint,  // which window the click goes to
  kKeyReceiver,     // which window the keys go to, and whether it takes typing
  kMissingValue,    // the line uses a {参数N} the window has no value for
  kTemplateUnreadable,
  kTemplateUndecodable,
  kTemplateTooLarge,  // larger than the client area: never found
  kImageFound,        // a template of the line is found now
  kImageNotFound,     // none is found now
  // A find-colour line: its pattern searched in the same capture.
  kColourAreaOutside,  // its rectangle misses the client area: never found
  kColourFound,        // found now
  kColourNotFound,     // not found now
};

struct Finding {
  FindingKind kind = FindingKind::kMissing;
  Severity severity = Severity::kNote;
  int line = 0;       // the script line (from 1) it is about; 0: the window itself
  std::string word;   // the short word of its kind ("窗口外"), for a column or a prefix
  std::string text;   // what it means, one sentence without the line number
  friend bool operator==(const Finding&, const Finding&) = default;
};

struct WindowDiagnosis {
  // The window's findings first, then the lines' in line order.
  std::vector<Finding> findings;
  bool StandsInTheWay() const;
};

struct DiagnosisPorts {
  WindowSystem& windows;
  GraphicsPort& graphics;
  WindowFacts& facts;
};

struct DiagnosisInput {
  // The script as a run parses it, one action per line of the file (blank
  // lines and lines that do nothing included, so that action i is line
  // i + 1); null: the window alone.
  const ParsedScript* script = nullptr;
  WindowValues values;  // the window's own values
  // The primary screen, the area a run's find-image lines search.
  int screenWidth = 0;
  int screenHeight = 0;
  // The scale the script was made at. Scripts do not record it: 0 compares
  // the window's scale with the system's, at which the program records and
  // measures unless a monitor of its own scale shows it.
  int scriptDpi = 0;
};

// How long a window may take to answer before it counts as "未响应".
constexpr int kAnswerTimeoutMs = 2000;

WindowDiagnosis DiagnoseWindow(DiagnosisPorts& ports, WindowHandle window, const DiagnosisInput& input);

// The short word of each kind ("不存在", "未响应", "窗口外", "禁用"...).
std::string_view FindingWord(FindingKind kind);

}  // namespace vorrel

// The controls of the action editors as data, one table per window
// (mouse_editor_layout.cpp and its neighbours). Places are at 96 DPI.
#pragma once

#include <span>
#include <string_view>

#include "ui/kit/layout.h"

namespace vorrel {

// A window as designed: its caption and its outer size at 96 DPI. The
// client area is the outer size less a classic frame (4-pixel borders, a
// 22-pixel caption), which every table's rows fit inside.
struct EditorWindowDesign {
  std::string_view caption;
  int outerWidth;
  int outerHeight;
  int ClientWidth() const { return outerWidth - 8; }
  int ClientHeight() const { return outerHeight - 30; }
};

enum MouseEditorId : int {
  kMousePicker = 3001,  // "图片框1"
  kMouseHint,
  kMousePointCaption,
  kMousePointEdit,
  kMouseModeGroup,
  kMouseLeftClickRadio,  // the twelve radio buttons, in the order they are tested
  kMouseLeftDoubleRadio,
  kMouseRightClickRadio,
  kMouseRightDoubleRadio,
  kMouseWheelDownRadio,
  kMouseWheelUpRadio,
  kMouseLeftDownRadio,
  kMouseLeftUpRadio,
  kMouseRightDownRadio,
  kMouseRightUpRadio,
  kMouseMoveRadio,
  kMouseMiddleClickRadio,
  kMouseOk,
  kMouseCancel,
};

enum KeyboardEditorId : int {
  kKeyHint = 3101,
  kKeySingleRadio,
  kKeyBox6,
  kKeyCountCaption,
  kKeyCountEdit,  // "编辑框_键7"
  kKeyComboRadio,
  kKeyBox1,
  kKeyBox2,
  kKeyBox3,
  kKeyDownRadio,
  kKeyBox4,
  kKeyUpRadio,
  kKeyBox5,
  kKeyCharactersRadio,
  kKeyCharactersEdit,
  kKeyTextRadio,
  kKeyTextEdit,
  kKeyOk,
  kKeyCancel,
};

enum DelayEditorId : int {
  kDelayHint = 3201,
  kDelayMsRadio,
  kDelayMsEdit,
  kDelaySecondsRadio,
  kDelaySecondsEdit,
  kDelayMinutesRadio,
  kDelayMinutesEdit,
  kDelayHoursRadio,
  kDelayHoursEdit,
  kDelayOk,
  kDelayCancel,
};

enum FindImageEditorId : int {
  kFindPicture = 3301,
  kFindCaptureButton,
  kFindClickGroup,
  kFindLeftClick,  // the four click words, in order
  kFindLeftDouble,
  kFindRightClick,
  kFindNoClick,
  kFindDirectionGroup,
  kFindDirection0,  // the four directions, in order
  kFindDirection1,
  kFindDirection2,
  kFindDirection3,
  kFindSaveButton,
  kFindHint,
  kFindWaitCaption,
  kFindWaitEdit,
  kFindWaitNote,
  kFindFoundCaption,
  kFindFoundEdit,
  kFindFoundMenu,
  kFindNotFoundCaption,
  kFindNotFoundEdit,
  kFindNotFoundMenu,
};

enum FindColourEditorId : int {
  kColourPickButton = 3401,
  kColourPointList,
  kColourRemoveButton,
  kColourToleranceCaption,
  kColourToleranceEdit,
  kColourToleranceButton,
  kColourToleranceNote,
  kColourAreaCaption,
  kColourAreaEdit,
  kColourAreaNote,
  kColourClickGroup,
  kColourLeftClick,  // the four click words, in order
  kColourLeftDouble,
  kColourRightClick,
  kColourNoClick,
  kColourWaitCaption,
  kColourWaitEdit,
  kColourWaitNote,
  kColourFoundCaption,
  kColourFoundEdit,
  kColourFoundMenu,
  kColourNotFoundCaption,
  kColourNotFoundEdit,
  kColourNotFoundMenu,
  kColourHint,
  kColourOk,
  kColourCancel,
};

enum FlowEditorId : int {
  kFlowHint = 3501,
  kFlowLabelRadio,
  kFlowLabelEdit,
  kFlowJumpRadio,
  kFlowJumpEdit,
  kFlowJumpMenu,
  kFlowTimesCaption,
  kFlowTimesEdit,
  kFlowTimesNote,
  kFlowOk,
  kFlowCancel,
};

inline constexpr EditorWindowDesign kMouseEditorDesign{"编辑鼠标动作", 285, 414};
inline constexpr EditorWindowDesign kKeyboardEditorDesign{"编辑键盘动作", 450, 326};
inline constexpr EditorWindowDesign kDelayEditorDesign{"编辑延时动作", 285, 290};
inline constexpr EditorWindowDesign kFindImageEditorDesign{"编辑找图动作", 495, 417};
inline constexpr EditorWindowDesign kFindColourEditorDesign{"编辑找色动作", 495, 514};
inline constexpr EditorWindowDesign kFlowEditorDesign{"编辑流程动作", 380, 236};

std::span<const LayoutRow> MouseEditorLayout();
std::span<const LayoutRow> KeyboardEditorLayout();
std::span<const LayoutRow> DelayEditorLayout();
std::span<const LayoutRow> FindImageEditorLayout();
std::span<const LayoutRow> FindColourEditorLayout();
std::span<const LayoutColumn> FindColourEditorColumns();  // the points' list
std::span<const LayoutRow> FlowEditorLayout();

// The radio buttons of each choice, in the order they are tested.
std::span<const int> MouseActionRadios();
std::span<const int> KeyboardKindRadios();  // in KeyboardKind order
std::span<const int> KeyboardKeyBoxes();    // key boxes 1 to 6
std::span<const int> DelayUnitRadios();     // in DelayUnit order
std::span<const int> DelayAmountEdits();    // in DelayUnit order
std::span<const int> ClickWordRadios();
std::span<const int> DirectionRadios();
std::span<const int> ColourClickRadios();  // in kClickWords order
std::span<const int> FlowKindRadios();     // label, jump

}  // namespace vorrel

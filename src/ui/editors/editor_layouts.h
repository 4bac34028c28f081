// The controls of the four action editors as data, one table per window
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
  kFindPause,
  kFindDirectionGroup,
  kFindDirection0,  // the four directions, in order
  kFindDirection1,
  kFindDirection2,
  kFindDirection3,
  kFindSaveButton,
  kFindHint,
};

inline constexpr EditorWindowDesign kMouseEditorDesign{"编辑鼠标动作", 285, 414};
inline constexpr EditorWindowDesign kKeyboardEditorDesign{"编辑键盘动作", 450, 326};
inline constexpr EditorWindowDesign kDelayEditorDesign{"编辑延时动作", 285, 290};
inline constexpr EditorWindowDesign kFindImageEditorDesign{"编辑找图动作", 495, 357};

std::span<const LayoutRow> MouseEditorLayout();
std::span<const LayoutRow> KeyboardEditorLayout();
std::span<const LayoutRow> DelayEditorLayout();
std::span<const LayoutRow> FindImageEditorLayout();

// The radio buttons of each choice, in the order they are tested.
std::span<const int> MouseActionRadios();
std::span<const int> KeyboardKindRadios();  // in KeyboardKind order
std::span<const int> KeyboardKeyBoxes();    // key boxes 1 to 6
std::span<const int> DelayUnitRadios();     // in DelayUnit order
std::span<const int> DelayAmountEdits();    // in DelayUnit order
std::span<const int> ClickWordRadios();
std::span<const int> DirectionRadios();

}  // namespace vorrel

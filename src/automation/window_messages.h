// Window-message numbers and flag values that the automation core builds its
// input from. The core has no <windows.h>; these are the system's values.
#pragma once

namespace vorrel::msg {

constexpr unsigned kNull = 0x0000;
constexpr unsigned kNcHitTest = 0x0084;
constexpr unsigned kGetDialogCode = 0x0087;
constexpr unsigned kKeyDown = 0x0100;
constexpr unsigned kKeyUp = 0x0101;
constexpr unsigned kChar = 0x0102;
constexpr unsigned kSysKeyDown = 0x0104;
constexpr unsigned kSysKeyUp = 0x0105;
constexpr unsigned kMouseMove = 0x0200;
constexpr unsigned kLButtonDown = 0x0201;
constexpr unsigned kLButtonUp = 0x0202;
constexpr unsigned kLButtonDblClk = 0x0203;
constexpr unsigned kRButtonDown = 0x0204;
constexpr unsigned kRButtonUp = 0x0205;
constexpr unsigned kRButtonDblClk = 0x0206;
constexpr unsigned kMButtonDown = 0x0207;
constexpr unsigned kMButtonUp = 0x0208;
constexpr unsigned kMButtonDblClk = 0x0209;
constexpr unsigned kMouseWheel = 0x020A;

// Mouse-key flags (wParam of mouse messages).
constexpr unsigned kMkLButton = 0x0001;
constexpr unsigned kMkRButton = 0x0002;
constexpr unsigned kMkShift = 0x0004;
constexpr unsigned kMkControl = 0x0008;
constexpr unsigned kMkMButton = 0x0010;

// Answer bits of WM_GETDLGCODE: what a control says it is and wants.
constexpr unsigned kDialogWantsAllKeys = 0x0004;
constexpr unsigned kDialogDefaultPushButton = 0x0010;
constexpr unsigned kDialogPushButton = 0x0020;
constexpr unsigned kDialogRadioButton = 0x0040;
constexpr unsigned kDialogWantsChars = 0x0080;
constexpr unsigned kDialogStatic = 0x0100;
constexpr unsigned kDialogButton = 0x2000;

// Edit and rich edit style: the text cannot be changed by typing.
constexpr unsigned kEditReadOnly = 0x0800;

}  // namespace vorrel::msg

namespace vorrel::vk {

constexpr int kLButton = 0x01;
constexpr int kRButton = 0x02;
constexpr int kMButton = 0x04;
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kMenu = 0x12;
constexpr int kCapital = 0x14;
constexpr int kF10 = 0x79;
constexpr int kLShift = 0xA0;
constexpr int kRShift = 0xA1;
constexpr int kLControl = 0xA2;
constexpr int kRControl = 0xA3;
constexpr int kLMenu = 0xA4;
constexpr int kRMenu = 0xA5;

}  // namespace vorrel::vk

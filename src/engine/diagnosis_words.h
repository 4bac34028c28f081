// The words of the findings of diagnosis.h, in plain Chinese: one sentence
// each, without the line number (the runner and the program put it in
// front) and without a window's own values (a path names the field).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/image/image.h"
#include "automation/window_system.h"

namespace vorrel {

// What a control is called when it is the bound window itself.
inline constexpr const char* kTheWindowItself = "窗口本身";

// A control as a user recognises it: its class, and its text in quotes when
// it has one (one line, the first 20 characters).
std::string ControlText(const std::string& className, const std::string& text);

std::string MissingText();
std::string NotAnsweringText();
std::string HigherRightsText(int theirs, int own);
std::string RightsUnknownText(int own);
std::string MinimisedText();
std::string HiddenText();
std::string NoPictureText(const std::string& reason);
std::string OneColourText(std::uint32_t rgb);
// `scriptDpi` true: `reference` is the script's scale, else the system's.
std::string ScaleText(int windowDpi, int reference, bool scriptDpi);

std::string OutsideText(Point point, int width, int height);
std::string NoReceiverText(Point point);
std::string PassedOverText(Point point, const std::string& control, bool hidden, const std::string& receiver);
std::string ReceiverText(Point point, const std::string& receiver);
std::string KeysText(const std::string& receiver, bool takesTyping);
std::string MissingValueText(int field);
std::string UnreadableTemplateText(const std::string& written, const std::string& reason);
std::string UndecodableTemplateText(const std::string& written, bool sizeKnown);
std::string TooLargeTemplateText(const std::string& written, ImageSize size, ImageSize frame);
std::string ImageFoundText(const std::string& written, Point at);
std::string ImageNotFoundText();
std::string ColourAreaOutsideText(const Rect& area, int width, int height);
std::string ColourFoundText(const std::string& colour, Point at);
std::string ColourNotFoundText();

}  // namespace vorrel

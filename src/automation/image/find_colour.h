// FindColour: looks for a colour pattern (colour_search.h) inside a
// rectangle of the bound window's client area, captured in place as a
// find-image call captures it, through the same capture budget and with
// the same cancellation, and reports the first point's pixel in client
// coordinates.
#pragma once

#include <functional>
#include <string_view>

#include "automation/image/colour_search.h"
#include "automation/image/find_image.h"
#include "base/cancel_token.h"

namespace vorrel {

struct FindColourCall {
  // Client coordinates, right and bottom inclusive; clipped to the client
  // area, and the pattern must lie inside it whole.
  Rect area;
  const PreparedColourPattern* pattern = nullptr;  // prepared once, by whoever keeps it
  int timeoutMs = 0;                               // 0: one look
  // Raised when the caller no longer wants the result: a capture waiting
  // for room in the budget ends at once, and the call returns 0 quietly.
  CancelToken cancel;
  // Results
  int foundX = -1;
  int foundY = -1;
};

// 1 found (the call's results set), 0 not found. A capture that fails (a
// minimised window, an area outside the client area) or memory that runs
// out is reported through the host (FindImageProblem, kind kNoCapture or
// kOutOfMemory, path 0) once the capture memory went back.
int FindColour(FindImageHost& host, FindColourCall& call);

// The automation object's operation, as FindImage over the object: messages
// to `report` when one is given, else in the object's message box.
int FindColour(AutomationObject& object, GraphicsPort& graphics, FindColourCall& call,
               std::function<void(std::string_view)> report = {});
// The same for a run: no message at all, each problem handed to `problems`.
int FindColourReporting(AutomationObject& object, GraphicsPort& graphics, FindColourCall& call,
                        std::function<void(const FindImageProblem&)> problems);

}  // namespace vorrel

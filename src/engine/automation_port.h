// The operations a worker asks of the automation object bound to its window.
// The engine owns this interface so the interpreter can be driven by a fake;
// the real automation object is mapped onto it by a thin adapter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "automation/image/colour_search.h"
#include "base/cancel_token.h"

namespace vorrel {

struct ImageSearch {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string bitmapPath;
  std::string colour;  // "RRGGBB" tolerance text
  float similarity = 0.95f;
  int direction = 0;
  // Raised when the run stops or the program ends: a search waiting for
  // capture memory gives up at once, and says nothing.
  CancelToken cancel;
};

// The search a find-colour line makes: a rectangle of the client area (right
// and bottom inclusive) and the line's pattern, prepared once for the line.
struct ColourSearch {
  Rect area;
  const PreparedColourPattern* pattern = nullptr;
  // As for ImageSearch: raised when the run stops or the program ends.
  CancelToken cancel;
};

// What a find-image call could not use. The object shows no box for it: a
// run's worker logs it, naming its line.
struct SearchProblem {
  enum class Kind { kUnreadableTemplate, kNoCapture, kOutOfMemory };
  Kind kind = Kind::kNoCapture;
  std::size_t path = 0;  // which path of the search's list, from 0
  std::string reason;    // the system's words, naming no path
};

// An object made for a run never shows a message box: a box would hold the
// worker until someone clicks it away. What it could not do is told through
// results (a failed binding, SearchProblem).
class AutomationPort {
 public:
  virtual ~AutomationPort() = default;

  // 1 bound, 0 failed (the window is gone, or did not answer).
  virtual int BindWindow(int64_t window, int displayMode, int mouseMode, int keyboardMode, int options,
                         int extra) = 0;
  virtual int UnbindWindow() = 0;

  // Moves, pauses `waitMs` plus the object's random extra, then clicks.
  virtual void LeftClickAt(int x, int y, int waitMs = 30) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LeftClick() = 0;
  virtual void LeftDoubleClick() = 0;
  virtual void RightClick() = 0;
  virtual void RightDoubleClick() = 0;
  virtual void LeftDown() = 0;
  virtual void LeftUp() = 0;
  virtual void RightDown() = 0;
  virtual void RightUp() = 0;
  virtual void MiddleClick() = 0;
  virtual void WheelUp() = 0;
  virtual void WheelDown() = 0;

  virtual void KeyDown(int code) = 0;
  virtual void KeyUp(int code) = 0;
  virtual int KeyPress(int code, int count = 1) = 0;
  virtual void KeyPressWithModifiers(int code, int modifiers) = 0;
  virtual void TypeCharacters(const std::string& text, int intervalMs = 25) = 0;
  virtual void SendText(const std::string& text) = 0;

  // 1 found (x, y set to the found point), 0 not found; `problems` gets
  // what the call could not use (a path may fail while another is found).
  virtual int FindImage(const ImageSearch& search, int& x, int& y, std::vector<SearchProblem>& problems) = 0;
  // The same for a colour pattern: (x, y) the first point's pixel.
  virtual int FindColour(const ColourSearch& search, int& x, int& y, std::vector<SearchProblem>& problems) = 0;

  // Whether `window` is still there: a window that closed (or whose
  // program ended) takes no more input, and its worker stops.
  virtual bool WindowExists(int64_t window) = 0;

  // Sends the up of every key and button the object holds down in its
  // window; how many it let go of.
  virtual int ReleaseHeldInput() = 0;
  // Takes back what the object set in its target thread's key state for the
  // modifiers it holds, and parts from that thread, while the keys stay held
  // for the object: its next key message sets the state again. For a pause.
  virtual void ReleaseKeyState() = 0;
};

}  // namespace vorrel

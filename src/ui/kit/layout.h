// Windows as data: each window is a table of rows, one per control, with the
// name the program gives the control, its kind, the row it sits in, its place
// at 96 DPI relative to that row, its first text and a few style flags.
// Portable, so the tables are checked without a window system.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorrel {

struct Place {
  int left = 0, top = 0, width = 0, height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const Place&) const = default;
};

enum class ControlKind {
  kTab,    // tab control
  kPage,   // a page of the nearest tab: a frame of coordinates, no window
  kGroup,  // group box: frames its rows, which are children of the window
  kButton,
  kCheckBox,
  kLabel,
  kEdit,       // one-line edit box
  kMemo,       // multi-line edit box with scroll bars
  kHotkeyBox,  // read-only edit box that shows a key combination
  kReport,     // list view in report mode
  kPicture,    // picture box that shows an image or a cursor
  kRadio,      // radio button; a group runs from a kGroupStart row to the next
  kTextView,   // read-only multi-line edit box whose lines wrap, with a
               // vertical scroll bar: a text to read
  kComboList,  // drop-down list to choose from; its place is the closed box
};

// Style wishes beyond what the kind implies.
enum LayoutFlag : uint32_t {
  kNoFlags = 0,
  kNumberOnly = 1u << 0,     // edit box accepts digits only
  kVirtualList = 1u << 1,    // report list asks its owner for row texts
  kFullRowSelect = 1u << 2,  // report list selects whole rows, one at a time
                             // unless kManyRows
  kNotifyClicks = 1u << 3,   // label or picture tells its owner of clicks
  kCentred = 1u << 4,        // label text centred
  kNeverShown = 1u << 5,     // a page that its tab control does not offer
  kGroupStart = 1u << 6,     // first control of a radio group, or the first
                             // control after one (ends the group before it)
  kLevel = 1u << 7,          // label text centred top to bottom (one line), so
                             // it stands level with the box it names when it
                             // has the box's top and height
  kManyRows = 1u << 8,       // report list selects several rows at once
                             // (Shift and Ctrl with a click or the arrows)
};

// A row's `parent` is the id of another row, or 0 for the window itself.
struct LayoutRow {
  int id;  // also the Win32 control id; 0 is never a row
  std::string_view name;
  ControlKind kind;
  int parent;
  Place place;  // at 96 DPI, relative to the parent's place
  std::string_view text;
  uint32_t flags = kNoFlags;
};

// A column of a report list: the list's id, title and width at 96 DPI.
// The columns of a list fit inside it together (its vertical scroll bar
// left free), so none begins beyond its right edge; see FitColumnWidths.
struct LayoutColumn {
  int list;
  std::string_view title;
  int width;
  // The longest text the column shows: the column is never narrower than
  // that text, nor than its title, in the font of the moment (fonts do not
  // grow exactly with the DPI).
  std::string_view widestText = {};
  // Gives up its width first when the others need more than designed: a
  // column whose text may be cut (a window title, a log message).
  bool givesWay = false;
};

// One column as the fitting sees it, in pixels at the DPI of the moment.
struct ColumnNeed {
  int width;      // as designed, scaled
  int least;      // below this its title or its widest text is cut
  bool givesWay;  // see LayoutColumn
};

// The widths of a list's columns, taking together no more than the designed
// widths and no more than `room` (the list's inside less its vertical
// scroll bar). Each column gets its designed width, raised to its least;
// what they then take too much comes first from the columns that give way
// (down to their least, the last of them first), then from the others in
// proportion to what each has beyond its least. Only when every column is
// at its least do they take more than `room`.
std::vector<int> FitColumnWidths(std::span<const ColumnNeed> columns, int room);

// A menu entry: top-level menus have parent 0; items name their menu's id.
struct MenuRow {
  int id;
  int parent;
  std::string_view text;
};

using LayoutTable = std::span<const LayoutRow>;

const LayoutRow* FindRow(LayoutTable table, int id);
const LayoutRow* FindRow(LayoutTable table, std::string_view name);

// The row's place relative to the window's client area: the places of all
// its ancestors added up. A page shares the origin of its tab control.
Place PlaceInWindow(LayoutTable table, const LayoutRow& row);

// The page the row lies on (its nearest page ancestor), or 0 when the row
// sits on the window itself.
int PageOf(LayoutTable table, const LayoutRow& row);

// Whether the row becomes a window of its own (pages do not).
bool IsWindowRow(const LayoutRow& row);

// A length at 96 DPI scaled to `dpi`, rounded to the nearest pixel as
// MulDiv does.
int Scale(int length, int dpi);
Place Scale(const Place& rect, int dpi);

}  // namespace vorrel

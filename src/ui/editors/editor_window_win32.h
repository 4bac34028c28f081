// What the action editors share: a top-level window made from its
// layout table, laid out for its DPI, opened non-modal and only once (asking
// again brings it to the front), closed by destroying its window.
#pragma once

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/control_set_win32.h"
#include "ui/kit/dpi_win32.h"
#include "ui/editors/editor_layouts.h"
#include "ui/editors/editor_lines.h"
#include "ui/kit/note_balloon_win32.h"
#include "ui/kit/window_win32.h"

namespace vorrel {

// What the editors ask of the program around them; tests record instead.
struct EditorHooks {
  // Appends a line (ending with CR LF) at the end of the action area.
  std::function<void(std::string_view line)> appendLine;
  // The "友情提示" message box with one OK button and no icon.
  std::function<void(HWND owner, const std::string& text)> showPrompt;
  // The template's save dialog: false when cancelled; `path` comes back as
  // the dialog returned it.
  std::function<bool(HWND owner, const std::string& initialDir, std::string& path)> askTemplatePath;
  // A pop-up menu of `items` at `screen`: the index chosen, or -1.
  std::function<int(HWND owner, POINT screen, std::span<const std::string_view> items)> chooseFromMenu;
  // The action area's text as it is now: the labels it has are offered
  // wherever a line names one.
  std::function<std::string()> scriptText;
};

class EditorWindow : public Window {
 public:
  EditorWindow(const EditorWindowDesign& design, LayoutTable table, EditorHooks& hooks,
               std::span<const LayoutColumn> columns = {})
      : design_(design), table_(table), columns_(columns), hooks_(hooks) {}

  // Creates and shows the window, or brings the open one to the front,
  // restored first when minimised.
  bool Open();
  bool IsOpen() const { return Handle() != nullptr; }
  void Close();
  HWND Control(int id) const { return controls_[id]; }
  const ControlSet& Controls() const { return controls_; }
  int Dpi() const { return dpi_; }
  // What is wrong, said next to the box it is about; empty when nothing is.
  const std::string& NoteText() const { return note_.Text(); }
  HWND NoteBox() const { return note_.Box(); }
  HWND NoteWindow() const { return note_.Window(); }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The controls exist: set defaults, subclass what needs it.
  virtual void OnCreated() = 0;
  virtual void OnCommand(int id, int code) = 0;

  bool Checked(int id) const;
  void Check(int id);
  // Which of the radio buttons (in the order given) is the first checked.
  int FirstCheckedOf(std::span<const int> radios) const;
  std::string TextOf(int id) const;
  void Prompt(std::string_view text);
  // Shows why `outcome` has no line: its message in the prompt box, or its
  // note next to the box it names. False when there is a line.
  bool Refused(const EditorOutcome& outcome);
  // The control of a box a note can point at; 0 when the editor has none.
  virtual int ControlOfBox(EditorBox) const { return 0; }
  void ShowNote(int id, const std::string& text);
  void HideNote();
  void AppendLine(std::string_view line) { hooks_.appendLine(line); }
  // The labels the script has now, in line order.
  std::vector<std::string> ScriptLabelsNow() const;
  // The menu of the script's labels below `button`; the one chosen goes
  // into the box `edit`. A script without labels says so in the prompt.
  void OfferLabels(int button, int edit);
  // The wait and label boxes of a find editor, as typed.
  FindThenFields ThenFields(int waitEdit, int foundEdit, int notFoundEdit) const;
  EditorHooks& Hooks() { return hooks_; }

 private:
  void LayOut(int dpi);
  // Outer size at the window's DPI, centred on the primary work area.
  void PlaceCentred();
  static LRESULT CALLBACK EscapeProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  EditorWindowDesign design_;
  LayoutTable table_;
  std::span<const LayoutColumn> columns_;
  EditorHooks& hooks_;
  ControlSet controls_;
  FontCache fonts_;
  int dpi_ = 96;         // the one DPI of both the frame and the controls
  NoteBalloon note_{kPromptTitle};
};

}  // namespace vorrel

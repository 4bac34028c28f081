#include "engine/diagnosis.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "automation/image/colour_search.h"
#include "automation/image/find_image.h"
#include "automation/image/window_capture.h"
#include "automation/keyboard_receiver.h"
#include "automation/window_at_point.h"
#include "automation/window_messages.h"
#include "base/file_io.h"
#include "engine/automation_adapter.h"
#include "engine/diagnosis_templates.h"
#include "engine/diagnosis_words.h"
#include "engine/run_worker.h"

namespace vorrel {
namespace {

// As long as the keyboard delivery waits for a control's answer.
constexpr int kTypingQuestionTimeoutMs = 200;

bool PressesButton(ActionKind kind) {
  switch (kind) {
    case ActionKind::kLeftClick:
    case ActionKind::kLeftDoubleClick:
    case ActionKind::kRightClick:
    case ActionKind::kRightDoubleClick:
    case ActionKind::kLeftDown:
    case ActionKind::kLeftUp:
    case ActionKind::kRightDown:
    case ActionKind::kRightUp:
    case ActionKind::kMiddleClick:
      return true;
    default:
      return false;
  }
}

// A release or a wheel turn never moves where keys go; a press does.
bool MovesTheKeys(ActionKind kind) {
  return PressesButton(kind) && kind != ActionKind::kLeftUp && kind != ActionKind::kRightUp;
}

bool SendsKeys(ActionKind kind) {
  switch (kind) {
    case ActionKind::kKeyPress:
    case ActionKind::kTypeCharacters:
    case ActionKind::kKeyDown:
    case ActionKind::kKeyUp:
    case ActionKind::kSendText:
    case ActionKind::kKeyCombination:
      return true;
    default:
      return false;
  }
}

bool IsEditClassName(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name == "edit" || name.starts_with("richedit");
}

bool Contains(const Rect& r, Point p) { return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom; }

bool HasFindLines(const DiagnosisInput& input) {
  if (!input.script) return false;
  return std::any_of(input.script->actions.begin(), input.script->actions.end(), [](const ParsedAction& a) {
    return a.IsAction() && (a.kind == ActionKind::kFindImage || a.kind == ActionKind::kFindColour);
  });
}

// The answer of a find-image line found now, from the one capture of the
// window: every line searches the same frame, as they would one after
// another in a window that does not change.
class FrameHost final : public FindImageHost {
 public:
  FrameHost(WindowHandle window, GraphicsPort& graphics, const PixelView& frame, const Rect& captured)
      : window_(window), graphics_(graphics), frame_(frame), captured_(captured) {}

  WindowHandle Window() override { return window_; }
  bool Silent() override { return true; }
  int Capture(Rect& rect, Image& image) override {
    image = MakeImage(frame_.width, frame_.height);
    for (int y = 0; y < frame_.height; ++y) {
      for (int x = 0; x < frame_.width; ++x) std::copy_n(frame_.At(x, y), 3, image.At(x, y));
    }
    rect = captured_;
    return kCaptured;
  }
  int CaptureView(Rect& rect, Image& /*image*/, PixelView& view) override {
    view = frame_;
    rect = captured_;
    return kCaptured;
  }
  bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) override {
    return ReadWholeFile(path, bytes, error);
  }
  std::optional<Image> DecodeWithSystem(std::span<const std::uint8_t> bytes, ImageSize largest) override {
    return graphics_.Decode(bytes, largest);
  }
  void ShowMessage(std::string_view) override {}
  void Sleep(int) override {}
  std::int64_t Milliseconds() override { return 0; }
  int RandomBetween(int low, int) override { return low; }
  void LeftClickAt(int, int) override {}

 private:
  WindowHandle window_;
  GraphicsPort& graphics_;
  PixelView frame_;
  Rect captured_;
};

class WindowLook {
 public:
  WindowLook(DiagnosisPorts& ports, WindowHandle window, const DiagnosisInput& input)
      : p_(ports), window_(window), input_(input), receiver_(ports.windows), hasFindLines_(HasFindLines(input)) {}

  WindowDiagnosis Look() {
    if (!p_.windows.IsWindow(window_) || !p_.facts.ClientAreaOf(window_, client_)) {
      AddWindowFinding(FindingKind::kMissing, Severity::kStandsInTheWay, MissingText());
      return Result();
    }
    answering_ = p_.windows.Send(window_, msg::kNull, 0, 0, kAnswerTimeoutMs, kSendWaitIfHung).delivered;
    if (!answering_) AddWindowFinding(FindingKind::kNotAnswering, Severity::kStandsInTheWay, NotAnsweringText());
    LookAtRights();
    if (client_.minimised) {
      AddWindowFinding(FindingKind::kMinimised, hasFindLines_ ? Severity::kStandsInTheWay : Severity::kNote,
                       MinimisedText());
    }
    if (!p_.windows.IsVisible(window_)) AddWindowFinding(FindingKind::kHidden, Severity::kNote, HiddenText());
    Capture();
    LookAtScale();
    if (input_.script) LookAtLines();
    // Whether a capture that shows nothing stands in the way is known once
    // the lines have been searched in it.
    if (captureFinding_) {
      findings_[*captureFinding_].severity =
          hasFindLines_ && !anyFound_ ? Severity::kStandsInTheWay : Severity::kNote;
    }
    return Result();
  }

 private:
  WindowDiagnosis Result() {
    findings_.insert(findings_.end(), std::make_move_iterator(lineFindings_.begin()),
                     std::make_move_iterator(lineFindings_.end()));
    return {std::move(findings_)};
  }

  void AddWindowFinding(FindingKind kind, Severity severity, std::string text) {
    findings_.push_back({kind, severity, 0, std::string(FindingWord(kind)), std::move(text)});
  }
  void AddLineFinding(int line, FindingKind kind, Severity severity, std::string text) {
    lineFindings_.push_back({kind, severity, line, std::string(FindingWord(kind)), std::move(text)});
  }

  void LookAtRights() {
    const std::optional<int> own = p_.facts.OwnIntegrity();
    if (!own) return;
    const std::optional<int> theirs = p_.facts.ProcessIntegrity(p_.windows.Owner(window_).processId);
    if (!theirs) {
      // Above high there is only the system's own: nothing a user runs.
      if (*own < kIntegrityHigh) {
        AddWindowFinding(FindingKind::kRightsUnknown, Severity::kNote, RightsUnknownText(*own));
      }
      return;
    }
    if (*theirs > *own) {
      AddWindowFinding(FindingKind::kHigherRights, Severity::kStandsInTheWay, HigherRightsText(*theirs, *own));
    }
  }

  // One capture as a run's find-image line takes it, searched by every line.
  // A window that does not answer is not asked to draw itself.
  void Capture() {
    if (!answering_ || client_.minimised) return;
    // The area of a find-image line: the capture clips it to the client area.
    const ImageSearch search = LineImageSearch({}, "", input_.screenWidth, input_.screenHeight);
    captured_ = {search.left, search.top, search.right, search.bottom};
    const int code = CaptureWindowInPlace(p_.graphics, window_, captured_, surface_, frame_);
    if (code == kCaptureMinimised) return;  // said already
    if (code != kCaptured) {
      captureFinding_ = findings_.size();
      AddWindowFinding(FindingKind::kNoPicture, Severity::kNote, NoPictureText(CaptureFailureReason(code)));
      return;
    }
    captureOk_ = true;
    if (const std::optional<std::uint32_t> colour = SingleColour(frame_)) {
      captureFinding_ = findings_.size();
      AddWindowFinding(FindingKind::kOneColour, Severity::kNote, OneColourText(*colour));
    }
  }

  static std::optional<std::uint32_t> SingleColour(const PixelView& frame) {
    const std::uint8_t* first = frame.At(0, 0);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t* p = frame.At(x, y);
        if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2]) return std::nullopt;
      }
    }
    return std::uint32_t{first[2]} << 16 | std::uint32_t{first[1]} << 8 | first[0];
  }

  void LookAtScale() {
    const int dpi = p_.facts.WindowDpi(window_);
    const bool known = input_.scriptDpi > 0;
    const int reference = known ? input_.scriptDpi : p_.facts.SystemDpi();
    if (dpi > 0 && reference > 0 && dpi != reference) {
      AddWindowFinding(FindingKind::kScale, Severity::kNote, ScaleText(dpi, reference, known));
    }
  }

  void LookAtLines() {
    const std::vector<ParsedAction>& actions = input_.script->actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
      const ParsedAction& action = actions[i];
      if (!action.IsAction()) continue;  // `check` says why a line does nothing
      const int line = static_cast<int>(i) + 1;
      if (ReadsPoint(action.kind)) {
        const PointAt& p = action.As<PointAt>();
        pointer_ = {p.x, p.y};
        LookAtPoint(line, action.kind);
      } else if (MovesTheKeys(action.kind)) {
        NotePressAt(pointer_);
      } else if (SendsKeys(action.kind)) {
        LookAtKeys(line, action);
      } else if (action.kind == ActionKind::kFindImage) {
        LookAtFind(line, action.As<FindImageAction>());
      } else if (action.kind == ActionKind::kFindColour) {
        LookAtColour(line, action.As<FindColourAction>());
      }
    }
  }

  // The window a run's mouse messages at client point `client` go to; 0
  // when none takes them.
  WindowHandle ReceiverAt(Point client, Point& screen) {
    screen = client;
    if (!p_.windows.ClientToScreen(window_, screen)) return 0;
    return WindowAtPoint(p_.windows, window_, screen);
  }

  void NotePressAt(Point client) {
    Point screen;
    if (const WindowHandle receiver = ReceiverAt(client, screen); receiver != 0) {
      receiver_.NotePress(window_, receiver);
    }
  }

  void LookAtPoint(int line, ActionKind kind) {
    const Point client = pointer_;
    if (client_.sizeKnown &&
        (client.x < 0 || client.y < 0 || client.x >= client_.width || client.y >= client_.height)) {
      AddLineFinding(line, FindingKind::kOutside, Severity::kStandsInTheWay,
                     OutsideText(client, client_.width, client_.height));
      return;
    }
    Point screen;
    const WindowHandle receiver = ReceiverAt(client, screen);
    if (receiver == 0) {
      AddLineFinding(line, FindingKind::kNoReceiver, Severity::kStandsInTheWay, NoReceiverText(client));
      return;
    }
    if (MovesTheKeys(kind)) receiver_.NotePress(window_, receiver);
    int best = 0x7FFFFFFF;
    WindowHandle passedOver = 0;
    FindPassedOver(receiver, screen, best, passedOver);
    if (passedOver != 0) {
      const bool hidden = !p_.windows.IsVisible(passedOver);
      AddLineFinding(line, hidden ? FindingKind::kOnHidden : FindingKind::kOnDisabled, Severity::kStandsInTheWay,
                     PassedOverText(client, Describe(passedOver), hidden, Describe(receiver)));
      return;
    }
    AddLineFinding(line, FindingKind::kControlAtPoint, Severity::kNote, ReceiverText(client, Describe(receiver)));
  }

  // A disabled or hidden control that holds the point inside the window the
  // run chose, nearest as the run's own rule measures: the run passes over
  // it, and the click meant for it lands on the window around it. Nothing
  // inside a hidden window shows, so its children are not looked at.
  void FindPassedOver(WindowHandle window, Point screen, int& best, WindowHandle& found) {
    for (WindowHandle child = p_.windows.FirstChild(window); child != 0; child = p_.windows.NextSibling(child)) {
      Rect r;
      if (!p_.windows.WindowRect(child, r) || !Contains(r, screen)) continue;
      const bool visible = p_.windows.IsVisible(child);
      if (!visible || !p_.windows.IsEnabled(child)) {
        const double dx = static_cast<double>(r.left) - screen.x, dy = static_cast<double>(r.top) - screen.y;
        const int distance = static_cast<int>(dx * dx + dy * dy);
        if (best >= distance) {
          best = distance;
          found = child;
        }
      }
      if (visible) FindPassedOver(child, screen, best, found);
    }
  }

  void LookAtKeys(int line, const ParsedAction& action) {
    if (action.kind == ActionKind::kTypeCharacters || action.kind == ActionKind::kSendText) {
      LookAtValues(line, action.As<TextAction>().text);
    }
    if (!answering_) return;  // its controls would not answer either
    const WindowHandle keys = receiver_.For(window_);
    AddLineFinding(line, FindingKind::kKeyReceiver, Severity::kNote, KeysText(Describe(keys), TakesTyping(keys)));
  }

  void LookAtValues(int line, const std::string& text) {
    std::vector<int> missing;
    FillValues(text, input_.values, &missing);
    for (const int field : missing) {
      // The line then types, or looks for, something else than it means.
      AddLineFinding(line, FindingKind::kMissingValue, Severity::kStandsInTheWay, MissingValueText(field));
    }
  }

  void LookAtFind(int line, const FindImageAction& action) {
    LookAtValues(line, action.paths);
    // A size not known measures against the screen: a template larger than
    // that is never found either.
    const int width = client_.sizeKnown ? std::min(client_.width, input_.screenWidth) : input_.screenWidth;
    const int height = client_.sizeKnown ? std::min(client_.height, input_.screenHeight) : input_.screenHeight;
    const std::vector<TemplateFile> files = TemplateFiles(action.paths, input_.values);
    bool usable = false;
    for (const TemplateFile& file : files) {
      const TemplateCheck check = CheckTemplate(file.filled, {width, height}, p_.graphics);
      switch (check.problem) {
        case TemplateProblem::kNone:
          usable = true;
          break;
        case TemplateProblem::kUnreadable:
          AddLineFinding(line, FindingKind::kTemplateUnreadable, Severity::kStandsInTheWay,
                         UnreadableTemplateText(file.written, check.reason));
          break;
        case TemplateProblem::kUndecodable:
          AddLineFinding(line, FindingKind::kTemplateUndecodable, Severity::kStandsInTheWay,
                         UndecodableTemplateText(file.written, check.sizeKnown));
          break;
        case TemplateProblem::kTooLarge:
          AddLineFinding(line, FindingKind::kTemplateTooLarge, Severity::kStandsInTheWay,
                         TooLargeTemplateText(file.written, check.size, {width, height}));
          break;
      }
    }
    if (!usable || !captureOk_) return;
    const ImageSearch search =
        LineImageSearch(action, FillValues(action.paths, input_.values), input_.screenWidth, input_.screenHeight);
    FindImageCall call = FindImageCallOf(search);
    FrameHost host(window_, p_.graphics, frame_, captured_);
    if (FindImage(host, call) != 1) {
      AddLineFinding(line, FindingKind::kImageNotFound, Severity::kNote, ImageNotFoundText());
      return;
    }
    anyFound_ = true;
    const auto written = std::find_if(files.begin(), files.end(),
                                      [&call](const TemplateFile& f) { return f.filled == call.foundPath; });
    AddLineFinding(line, FindingKind::kImageFound, Severity::kNote,
                   ImageFoundText(written != files.end() ? written->written : action.paths,
                                  {call.foundX, call.foundY}));
    // A run moves there, and clicks when the line says so.
    pointer_ = {call.foundX, call.foundY};
    if (action.click != FoundClick::kNone) NotePressAt(pointer_);
  }

  // A find-colour line as a find-image line: its pattern searched in the
  // same capture, and a press where a run would click.
  void LookAtColour(int line, const FindColourAction& action) {
    const Rect& area = action.area;
    if (client_.sizeKnown && (area.right < 0 || area.bottom < 0 || area.left >= client_.width ||
                              area.top >= client_.height || area.right < area.left || area.bottom < area.top)) {
      AddLineFinding(line, FindingKind::kColourAreaOutside, Severity::kStandsInTheWay,
                     ColourAreaOutsideText(area, client_.width, client_.height));
      return;
    }
    if (!captureOk_) return;
    // The capture's frame starts at the captured rectangle's corner.
    const Rect inFrame{area.left - captured_.left, area.top - captured_.top, area.right - captured_.left,
                       area.bottom - captured_.top};
    const std::optional<Point> at = FindColourPattern(frame_, inFrame, action.pattern);
    if (!at) {
      AddLineFinding(line, FindingKind::kColourNotFound, Severity::kNote, ColourNotFoundText());
      return;
    }
    anyFound_ = true;
    pointer_ = {at->x + captured_.left, at->y + captured_.top};
    AddLineFinding(line, FindingKind::kColourFound, Severity::kNote, ColourFoundText(action.colour, pointer_));
    if (action.click != FoundClick::kNone) NotePressAt(pointer_);
  }

  // Class and text of a control, as a user recognises it; the window itself
  // by that name. The text of a control that takes typing is never shown:
  // it may hold what an earlier run typed, a window's own values among it.
  std::string Describe(WindowHandle control) {
    if (control == window_) return kTheWindowItself;
    const std::string className = p_.windows.ClassName(control);
    const std::string text = p_.facts.Text(control);
    if (text.empty() || TakesTyping(control)) return ControlText(className, "");
    return ControlText(className, text);
  }

  // Typed text goes into an edit or rich-edit control that is not read
  // only, or one that asks for characters, as the keyboard delivery finds it.
  bool TakesTyping(WindowHandle window) {
    if (IsEditClassName(p_.windows.ClassName(window))) return !p_.facts.ReadOnly(window);
    if (!answering_) return false;
    const SendOutcome answer =
        p_.windows.Send(window, msg::kGetDialogCode, 0, 0, kTypingQuestionTimeoutMs, kSendNormal);
    return answer.delivered && (static_cast<unsigned>(answer.result) & msg::kDialogWantsChars) != 0;
  }

  DiagnosisPorts& p_;
  const WindowHandle window_;
  const DiagnosisInput& input_;
  KeyboardReceiver receiver_;
  const bool hasFindLines_;
  ClientArea client_;
  bool answering_ = true;
  SurfaceSlot surface_;
  PixelView frame_;
  Rect captured_;
  bool captureOk_ = false;
  std::optional<std::size_t> captureFinding_;
  bool anyFound_ = false;
  Point pointer_;
  std::vector<Finding> findings_;
  std::vector<Finding> lineFindings_;
};

}  // namespace

bool WindowDiagnosis::StandsInTheWay() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::kStandsInTheWay; });
}

WindowDiagnosis DiagnoseWindow(DiagnosisPorts& ports, WindowHandle window, const DiagnosisInput& input) {
  return WindowLook(ports, window, input).Look();
}

}  // namespace vorrel

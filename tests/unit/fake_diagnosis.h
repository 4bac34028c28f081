// The diagnosis of a window over fakes: the fake window system, window
// facts kept in maps, and a graphics port that shows a picture per window.
// The rig's program window "top" has its client area at screen (100, 200),
// 400 x 300, holding an enabled button "确定", a disabled button "删除", a
// hidden static control and an edit field, and shows a picture of small
// colour steps with a mark at (15, 12).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "automation/image/image.h"
#include "engine/diagnosis.h"
#include "fake_window_system.h"

namespace vorrel::testing {

class FakeFacts final : public WindowFacts {
 public:
  std::map<WindowHandle, ClientArea> clients;
  std::map<WindowHandle, std::string> texts;
  std::set<WindowHandle> readOnly;
  std::map<std::uint32_t, int> integrity;  // by process; none: cannot be read
  std::optional<int> own = kIntegrityMedium;
  std::map<WindowHandle, int> dpi;  // none: the system's
  int systemDpi = 96;

  bool ClientAreaOf(WindowHandle window, ClientArea& area) override {
    const auto it = clients.find(window);
    if (it == clients.end()) return false;
    area = it->second;
    return true;
  }
  std::string Text(WindowHandle window) override { return texts.count(window) ? texts[window] : ""; }
  bool ReadOnly(WindowHandle window) override { return readOnly.count(window) != 0; }
  std::optional<int> ProcessIntegrity(std::uint32_t process) override {
    const auto it = integrity.find(process);
    return it == integrity.end() ? std::nullopt : std::optional<int>(it->second);
  }
  std::optional<int> OwnIntegrity() override { return own; }
  int WindowDpi(WindowHandle window) override { return dpi.count(window) ? dpi[window] : systemDpi; }
  int SystemDpi() override { return systemDpi; }
};

// Each window's client area shows its picture; a window without one gives
// no pixels.
class PictureGraphics final : public GraphicsPort {
 public:
  std::map<WindowHandle, Image> pictures;
  std::set<WindowHandle> minimised;
  int captures = 0;

  bool DescribeClient(WindowHandle window, ClientView& view) override {
    const auto it = pictures.find(window);
    view = {};
    view.minimised = minimised.count(window) != 0;
    if (it != pictures.end()) {
      view.width = it->second.width;
      view.height = it->second.height;
    } else {
      view.width = view.height = 100;
    }
    return true;
  }
  bool CopyShown(WindowHandle window, const Rect& area, Image& image, SurfaceSlot*) override {
    ++captures;
    const auto it = pictures.find(window);
    if (it == pictures.end()) return false;
    image = MakeImage(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < image.height; ++y) {
      std::copy_n(it->second.At(area.left, area.top + y), image.Stride(), image.At(0, y));
    }
    return true;
  }
  bool Render(WindowHandle window, const Rect& area, Image& image, SurfaceSlot* surface) override {
    return CopyShown(window, area, image, surface);
  }
  std::optional<Image> Decode(std::span<const std::uint8_t>, ImageSize) override { return std::nullopt; }
};

// Small colour steps: no two neighbours alike, no stretch of one colour.
inline Image StepPicture(int width, int height) {
  Image image = MakeImage(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.At(x, y);
      p[0] = static_cast<std::uint8_t>(x * 3);
      p[1] = static_cast<std::uint8_t>(y * 5);
      p[2] = static_cast<std::uint8_t>((x + y) * 7);
    }
  }
  return image;
}

// A 6 x 4 mark no step picture holds.
inline Image MarkPicture() {
  Image mark = MakeImage(6, 4);
  for (std::size_t i = 0; i < mark.pixels.size(); ++i) mark.pixels[i] = static_cast<std::uint8_t>(200 + i % 7);
  return mark;
}

inline void PutPicture(Image& into, const Image& part, int x, int y) {
  for (int row = 0; row < part.height; ++row) std::copy_n(part.At(0, row), part.Stride(), into.At(x, y + row));
}

// A file in the temporary folder, removed with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
      : path_((std::filesystem::temp_directory_path() /
               ("vorrel_diag_" + std::to_string(::getpid()) + "_" + name))
                  .string()) {
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  ~TempFile() { std::filesystem::remove(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct DiagnosisRig {
  DiagnosisRig() {
    facts.clients[top] = {400, 300, false};
    for (WindowHandle w : {button, disabled, hidden}) fake.window(w).className = "Button";
    fake.window(hidden).className = "Static";
    fake.window(edit).className = "Edit";
    facts.texts = {{top, "演示程序 - 文档"}, {button, "确定"}, {disabled, "删除"}, {hidden, "提示"}};
    fake.window(disabled).enabled = false;
    fake.window(hidden).visible = false;
    Image picture = StepPicture(400, 300);
    PutPicture(picture, MarkPicture(), 15, 12);
    graphics.pictures[top] = picture;
    facts.integrity[fake.window(top).processId] = kIntegrityMedium;
  }

  // The diagnosis of `window` (the top window when 0) with `script` (lines
  // joined by CR LF), or of the window alone when there is none.
  WindowDiagnosis Diagnose(const std::vector<std::string>& script = {}, WindowValues values = {},
                           WindowHandle window = 0) {
    std::string text;
    for (const std::string& line : script) text += line + "\r\n";
    parsed = ParseScript(text);
    DiagnosisInput input;
    input.script = script.empty() ? nullptr : &parsed;
    input.values = std::move(values);
    input.screenWidth = 1280;
    input.screenHeight = 1024;
    input.scriptDpi = scriptDpi;
    return DiagnoseWindow(ports, window != 0 ? window : top, input);
  }

  FakeSystem fake;
  FakeFacts facts;
  PictureGraphics graphics;
  DiagnosisPorts ports{fake, graphics, facts};
  // Minimised, as both the facts and the capture see it.
  void Minimise(WindowHandle window) {
    facts.clients[window].minimised = true;
    graphics.minimised.insert(window);
  }

  int scriptDpi = 0;
  ParsedScript parsed;
  // Screen rectangles; the top window's client area starts at its corner.
  WindowHandle top = fake.AddWindow(0, {100, 200, 500, 500});
  WindowHandle button = fake.AddWindow(top, {110, 210, 210, 250});     // client 10, 10
  WindowHandle disabled = fake.AddWindow(top, {320, 210, 400, 270});   // client 220, 10
  WindowHandle hidden = fake.AddWindow(top, {320, 280, 400, 340});     // client 220, 80
  WindowHandle edit = fake.AddWindow(top, {110, 370, 410, 394});       // client 10, 170
};

// The findings without their words, to compare what was found.
struct Seen {
  FindingKind kind;
  Severity severity;
  int line;
  friend bool operator==(const Seen&, const Seen&) = default;
};
inline void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{kind " << static_cast<int>(s.kind) << (s.severity == Severity::kStandsInTheWay ? ", stands" : ", note")
      << ", line " << s.line << "}";
}
inline std::vector<Seen> SeenOf(const WindowDiagnosis& d) {
  std::vector<Seen> seen;
  for (const Finding& f : d.findings) seen.push_back({f.kind, f.severity, f.line});
  return seen;
}

}  // namespace vorrel::testing

// Looks at arbitrary script files against a window of the fake window
// system, as `vorrel-cli diagnose` does: every line, in every state of the
// window. Every finding has its kind's word and a text, the window's come
// first and the lines' follow in line order, and a window's own values
// never show in any text.
//
// The first byte chooses the window: bit 0 hung, bit 1 minimised, bit 2 its
// restored size not told, bit 3 hidden, bit 4 a capture of one colour, bit
// 5 no capture at all, bit 6 a program of higher rights, bit 7 another
// scale. The rest is the script file; its {参数1} to {参数3} name a template
// that shows in the window, one larger than it and one that is no picture,
// by paths that hold a marker no finding may show.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "automation/image/bitmap_file.h"
#include "engine/diagnosis.h"
#include "fake_diagnosis.h"
#include "script/script_file.h"

namespace {

constexpr std::string_view kMarker = "VALUEMARK";

std::string Folder() {
  static const std::string folder = [] {
    const std::filesystem::path path = "/tmp/vorrel-diagnosis-fuzz";
    std::filesystem::create_directories(path);
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
      std::ofstream((path / name).string(), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("VALUEMARK1.bmp", vorrel::WriteBitmap24(vorrel::testing::MarkPicture()));
    write("VALUEMARK2.bmp", vorrel::WriteBitmap24(vorrel::MakeImage(500, 10)));
    write("VALUEMARK3.bmp", std::vector<std::uint8_t>(64, 'x'));
    return path.string();
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  using namespace vorrel;
  const unsigned choice = data[0];
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

  testing::DiagnosisRig rig;
  if (choice & 1) rig.fake.window(rig.top).hung = true;
  if (choice & 2) rig.Minimise(rig.top);
  if (choice & 4) rig.facts.clients[rig.top] = {0, 0, (choice & 2) != 0, false};
  if (choice & 8) rig.fake.window(rig.top).visible = false;
  if (choice & 16) rig.graphics.pictures[rig.top] = MakeImage(400, 300);
  if (choice & 32) rig.graphics.pictures.erase(rig.top);
  if (choice & 64) rig.facts.integrity[rig.fake.window(rig.top).processId] = kIntegrityHigh;
  if (choice & 128) rig.facts.dpi[rig.top] = 144;

  const std::string folder = Folder();
  const WindowValues values = {folder + "/VALUEMARK1.bmp", folder + "/VALUEMARK2.bmp", folder + "/VALUEMARK3.bmp"};
  const DecodedScript script = DecodeScriptFile(file);
  const ParsedScript parsed = ParseScript(script.text);
  DiagnosisInput input;
  input.script = &parsed;
  input.values = values;
  input.screenWidth = 1280;
  input.screenHeight = 1024;
  const WindowDiagnosis d = DiagnoseWindow(rig.ports, rig.top, input);

  const bool markerWritten = script.text.find(kMarker) != std::string::npos;
  int lastLine = 0;
  bool standsInTheWay = false;
  for (const Finding& f : d.findings) {
    if (f.word != FindingWord(f.kind) || f.word.empty() || f.text.empty()) __builtin_trap();
    if (f.line < lastLine || f.line > static_cast<int>(parsed.actions.size())) __builtin_trap();
    lastLine = f.line;
    if (!markerWritten && f.text.find(kMarker) != std::string::npos) __builtin_trap();
    if (f.text.find(folder) != std::string::npos && script.text.find(folder) == std::string::npos) __builtin_trap();
    standsInTheWay = standsInTheWay || f.severity == Severity::kStandsInTheWay;
  }
  if (standsInTheWay != d.StandsInTheWay()) __builtin_trap();
  return 0;
}

// The template files of a find-image line as a look at a window before the
// run sees them: each path the run will read, with the window's values
// filled in, beside the path as the line writes it (what a finding may
// show), and why a file could never be found.
#pragma once

#include <string>
#include <vector>

#include "automation/image/graphics_port.h"
#include "script/window_values.h"

namespace vorrel {

struct TemplateFile {
  std::string written;  // as the line writes it: values named, never shown
  std::string filled;   // what the run reads
  friend bool operator==(const TemplateFile&, const TemplateFile&) = default;
};

// The line's paths in the order the run searches them: each piece between
// "|" filled in on its own (a value holding "|" names several files, all
// under the piece that names the value). Empty pieces name no file.
std::vector<TemplateFile> TemplateFiles(const std::string& writtenPaths, const WindowValues& values);

enum class TemplateProblem { kNone, kUnreadable, kUndecodable, kTooLarge };

struct TemplateCheck {
  TemplateProblem problem = TemplateProblem::kNone;
  std::string reason;      // kUnreadable: why the file cannot be read
  ImageSize size;          // kTooLarge: the picture's size
  bool sizeKnown = false;  // kUndecodable: its header gave a size that fits
};

// Reads the file as a run does; a picture larger than `frame` (the part of
// the client area a run searches) is refused from its header, before it is
// decoded.
TemplateCheck CheckTemplate(const std::string& path, ImageSize frame, GraphicsPort& graphics);

}  // namespace vorrel

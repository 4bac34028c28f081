#include "base/trace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vorrel {
namespace {

// The longest start of `text` within `limit` bytes that ends before a
// character's first byte, so a cut never splits a UTF-8 sequence.
size_t CutAtCharacter(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

TraceRing::TraceRing(size_t capacity) : slots_(std::max<size_t>(capacity, 1)) {}

uint64_t TraceRing::Add(std::string_view text) {
  const size_t size = CutAtCharacter(text, kLineBytes);
  std::lock_guard lock(mutex_);
  Slot& slot = slots_[added_ % slots_.size()];
  slot.number = ++added_;
  slot.size = static_cast<uint8_t>(size);
  std::memcpy(slot.text, text.data(), size);
  if (sink_) sink_->Write(std::string_view(slot.text, size));
  return slot.number;
}

std::vector<TraceRing::Line> TraceRing::Lines() const {
  std::lock_guard lock(mutex_);
  const uint64_t kept = std::min<uint64_t>(added_, slots_.size());
  std::vector<Line> lines;
  lines.reserve(static_cast<size_t>(kept));
  for (uint64_t number = added_ - kept + 1; number <= added_; ++number) {
    const Slot& slot = slots_[(number - 1) % slots_.size()];
    lines.push_back({slot.number, std::string(slot.text, slot.size)});
  }
  return lines;
}

uint64_t TraceRing::Added() const {
  std::lock_guard lock(mutex_);
  return added_;
}

void TraceRing::Attach(TraceSink* sink) {
  std::lock_guard lock(mutex_);
  sink_ = sink;
  if (!sink_) return;
  const uint64_t kept = std::min<uint64_t>(added_, slots_.size());
  for (uint64_t number = added_ - kept + 1; number <= added_; ++number) {
    const Slot& slot = slots_[(number - 1) % slots_.size()];
    sink_->Write(std::string_view(slot.text, slot.size));
  }
}

TraceRing& ProcessTrace() {
  static TraceRing* const ring = new TraceRing(512);
  return *ring;
}

std::string_view TraceSourcePlace(std::string_view file) {
  size_t best = std::string_view::npos;
  for (std::string_view root : {"src/", "tests/", "src\\", "tests\\"}) {
    // The last such folder: a checkout may itself lie under a "src" folder.
    for (size_t at = file.find(root); at != std::string_view::npos; at = file.find(root, at + 1)) {
      const bool folderStart = at == 0 || file[at - 1] == '/' || file[at - 1] == '\\';
      if (folderStart && (best == std::string_view::npos || at > best)) best = at;
    }
  }
  if (best != std::string_view::npos) return file.substr(best);
  const size_t slash = file.find_last_of("/\\");
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

std::string FailedCallLine(std::string_view file, int line, std::string_view call, uint32_t error,
                           std::string_view systemWords) {
  std::string text(TraceSourcePlace(file));
  text += ":" + std::to_string(line) + " ";
  text += call;
  char code[32];
  if (error > 0xFFFF) {
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(error));
  } else {
    std::snprintf(code, sizeof code, "%u", static_cast<unsigned>(error));
  }
  text += " failed: error ";
  text += code;
  std::string words;
  for (char c : systemWords) {
    if (c == '\r' || c == '\n') c = ' ';
    if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += c;
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  if (!words.empty()) text += " (" + words + ")";
  return text;
}

bool TakeTraceSwitch(std::vector<std::string>& args, std::string& path) {
  path.clear();
  if (args.empty() || args[0] != "--trace") return true;
  if (args.size() < 2 || args[1].empty()) return false;
  path = args[1];
  args.erase(args.begin(), args.begin() + 2);
  return true;
}

std::string TraceFileUnwritableText(const std::string& path, const std::string& why) {
  return "无法写入跟踪文件“" + path + "”：" + why;
}

}  // namespace vorrel

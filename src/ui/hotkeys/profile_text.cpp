#include "ui/hotkeys/profile_text.h"

#include <string_view>

#include "base/text_codec.h"

namespace vorrel {
namespace {

// A byte that starts a double-byte character of code page 936; its second
// byte may look like any ASCII character from '@' on, ']' and letters too.
bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal as names: ASCII letters in any case, double-byte characters exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// The first `wanted` byte that is a character of its own, not the second
// byte of a double-byte one.
size_t FindCharacter(std::string_view text, char wanted, size_t from = 0) {
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == wanted) return i;
    if (IsLeadByte(static_cast<unsigned char>(text[i]))) ++i;
  }
  return std::string_view::npos;
}

struct Line {
  size_t start = 0;       // first byte
  size_t contentEnd = 0;  // before its CR LF or LF
  size_t end = 0;         // after its line break
  bool HasBreak() const { return end > contentEnd; }
};

// The lines of the text, one by one.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    line.start = pos_;
    const size_t lf = text_.find('\n', pos_);
    line.end = lf == std::string_view::npos ? text_.size() : lf + 1;
    line.contentEnd = lf == std::string_view::npos ? text_.size() : lf;
    if (line.contentEnd > line.start && text_[line.contentEnd - 1] == '\r') --line.contentEnd;
    pos_ = line.end;
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// A section header's name; nullopt when the line is no header. A '[' line
// without its ']' is a header of no name: its entries belong to no section.
std::optional<std::string_view> HeaderName(std::string_view content) {
  const std::string_view line = Trim(content);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const size_t close = FindCharacter(line, ']', 1);
  if (close == std::string_view::npos) return std::string_view{};
  return Trim(line.substr(1, close - 1));
}

struct Entry {
  std::string_view key, value;
};

// A "key=value" line; nullopt for a blank line or a comment.
std::optional<Entry> EntryOf(std::string_view content) {
  const std::string_view line = Trim(content);
  if (line.empty() || line.front() == ';') return std::nullopt;
  const size_t equals = FindCharacter(line, '=');
  if (equals == std::string_view::npos) return Entry{line, {}};
  return Entry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Where a section and one of its keys stand in the text.
struct Found {
  bool section = false;
  std::optional<Line> keyLine;
  std::string_view value;
  Line lastLine;  // the header, or the section's last entry
};

Found Find(std::string_view text, std::string_view section, std::string_view key) {
  Found found;
  bool inside = false;
  Lines lines(text);
  Line line;
  while (lines.Next(line)) {
    const std::string_view content = text.substr(line.start, line.contentEnd - line.start);
    if (const auto name = HeaderName(content)) {
      // The first section of the name is the one read and written.
      if (found.section) break;
      inside = SameName(*name, section);
      if (inside) {
        found.section = true;
        found.lastLine = line;
      }
      continue;
    }
    if (!inside) continue;
    const auto entry = EntryOf(content);
    if (!entry) continue;
    found.lastLine = line;
    if (!found.keyLine && SameName(entry->key, key)) {
      found.keyLine = line;
      found.value = entry->value;
    }
  }
  return found;
}

}  // namespace

std::optional<std::string> ProfileText::Read(const std::string& section, const std::string& key) {
  const Found found = Find(bytes_, Utf8ToCp936(section), Utf8ToCp936(key));
  if (!found.keyLine) return std::string();
  return Cp936ToUtf8(Unquoted(found.value));
}

bool ProfileText::Write(const std::string& section, const std::string& key, const std::string& value) {
  const std::string sectionBytes = Utf8ToCp936(section);
  const std::string keyBytes = Utf8ToCp936(key);
  const std::string entry = keyBytes + "=" + Utf8ToCp936(value);
  const Found found = Find(bytes_, sectionBytes, keyBytes);
  if (found.keyLine) {
    bytes_.replace(found.keyLine->start, found.keyLine->contentEnd - found.keyLine->start, entry);
  } else if (found.section) {
    const Line& after = found.lastLine;
    bytes_.insert(after.end, after.HasBreak() ? entry + "\r\n" : "\r\n" + entry + "\r\n");
  } else {
    if (!bytes_.empty() && bytes_.back() != '\n') bytes_ += "\r\n";
    bytes_ += "[" + sectionBytes + "]\r\n" + entry + "\r\n";
  }
  return true;
}

}  // namespace vorrel

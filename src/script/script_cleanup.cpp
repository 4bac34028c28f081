#include "script/script_cleanup.h"

#include <algorithm>
#include <vector>

namespace vorrel {
namespace {

// The parts of the script the clean-up keeps, in order, as ranges of it:
// what the tidied text is made of, and so where each of its lines was.
class Kept {
 public:
  explicit Kept(std::string_view script, bool trackPieces) : script_(script), track_(trackPieces) {
    out_.reserve(script.size());
  }
  void Keep(size_t begin, size_t length) {
    if (length == 0) return;
    out_.append(script_.substr(begin, length));
    if (!track_) return;
    if (!pieces_.empty() && pieces_.back().begin + pieces_.back().length == begin) {
      pieces_.back().length += length;
    } else {
      pieces_.push_back({begin, length});
    }
  }
  // Drops `count` characters from the front or the back.
  void DropFront(size_t count) {
    out_.erase(0, count);
    while (count > 0 && !pieces_.empty()) {
      const size_t cut = std::min(count, pieces_.front().length);
      pieces_.front().begin += cut;
      pieces_.front().length -= cut;
      count -= cut;
      if (pieces_.front().length == 0) pieces_.erase(pieces_.begin());
    }
  }
  void DropBack(size_t count) {
    out_.erase(out_.size() - count);
    while (count > 0 && !pieces_.empty()) {
      const size_t cut = std::min(count, pieces_.back().length);
      pieces_.back().length -= cut;
      count -= cut;
      if (pieces_.back().length == 0) pieces_.pop_back();
    }
  }
  std::string& Text() { return out_; }

  // For each line of the text (as SplitScriptLines cuts it), the line of
  // the script its first character comes from, from 1.
  std::vector<int32_t> LineNumbers() const {
    std::vector<int32_t> numbers;
    size_t piece = 0, pieceStart = 0;  // the piece holding text offset `at`, and its start in the text
    size_t counted = 0;                // script offset up to which line breaks are counted
    int32_t line = 1;
    for (size_t at = 0; at < out_.size();) {
      while (at >= pieceStart + pieces_[piece].length) pieceStart += pieces_[piece++].length;
      const size_t source = pieces_[piece].begin + (at - pieceStart);
      for (; counted < source; ++counted) {
        if (script_[counted] == '\r' && counted + 1 < script_.size() && script_[counted + 1] == '\n') {
          ++line;
          ++counted;
        }
      }
      numbers.push_back(line);
      const size_t end = out_.find("\r\n", at);
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return numbers;
  }

 private:
  struct Piece {
    size_t begin, length;
  };
  std::string_view script_;
  bool track_;
  std::string out_;
  std::vector<Piece> pieces_;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One stretch of white space, [begin, end) of `script`, as the rule leaves
// it. An LF in the stretch with a CR after it loses everything from itself to
// the stretch's last CR; after that CR no CR follows, so no later LF of the
// stretch loses anything. Hence only the first LF before the last CR counts.
void AppendBlankStretch(std::string_view script, size_t begin, size_t end, Kept& out) {
  size_t lastCr = std::string_view::npos;
  for (size_t j = begin; j < end; ++j) {
    if (script[j] == '\r') lastCr = j;
  }
  size_t firstLf = std::string_view::npos;
  if (lastCr != std::string_view::npos) {
    for (size_t j = begin; j < lastCr && firstLf == std::string_view::npos; ++j) {
      if (script[j] == '\n') firstLf = j;
    }
  }
  if (firstLf == std::string_view::npos) {
    out.Keep(begin, end - begin);
    return;
  }
  out.Keep(begin, firstLf - begin);
  out.Keep(lastCr + 1, end - lastCr - 1);
}

// One pass: text outside white space is copied; each stretch of white space
// is looked at once as a whole.
void Clean(std::string_view script, Kept& out) {
  size_t i = 0;
  while (i < script.size()) {
    size_t end = i;
    while (end < script.size() && !IsBlank(script[end])) ++end;
    out.Keep(i, end - i);
    i = end;
    while (end < script.size() && IsBlank(script[end])) ++end;
    if (end > i) AppendBlankStretch(script, i, end, out);
    i = end;
  }
  if (out.Text().starts_with("\r\n")) out.DropFront(2);
  if (out.Text().ends_with("\r\n")) out.DropBack(2);
}

}  // namespace

std::string ScriptCleanup(std::string_view script) {
  Kept kept(script, false);
  Clean(script, kept);
  return std::move(kept.Text());
}

TidiedScript TidyScript(std::string_view script) {
  Kept kept(script, true);
  Clean(script, kept);
  std::vector<int32_t> numbers = kept.LineNumbers();
  return {std::move(kept.Text()), std::move(numbers)};
}

}  // namespace vorrel

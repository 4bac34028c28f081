#include "script/nearest_word.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/text_codec.h"
#include "script/action_line.h"
#include "script/key_names.h"

namespace vorrel {
namespace {

std::u32string Characters(std::string_view text) {
  std::u32string out;
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = NextCodePoint(text, pos);
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    out.push_back(c);
  }
  return out;
}

// Names users write for keys the table names otherwise.
constexpr std::pair<std::string_view, std::string_view> kKeyAliases[] = {
    {"Enter键", "回车键"},      {"Return键", "回车键"},      {"Space键", "空格键"},
    {"Backspace键", "退格键"},  {"Back键", "退格键"},        {"Escape键", "Esc键"},
    {"Delete键", "Del键"},      {"Insert键", "Ins键"},       {"Left键", "左光标键"},
    {"Right键", "右光标键"},    {"Up键", "上光标键"},        {"Down键", "下光标键"},
    {"PgUp键", "PageUp键"},     {"PgDn键", "PageDown键"},    {"CapsLock键", "Caps Lock键"},
    {"Control键", "Ctrl键"},    {"Windows键", "Win键"},      {"Comma键", "逗号键"},
    {"Period键", "圆点键"},     {"Minus键", "减号键"},       {"Plus键", "加号键"},
    {"Equal键", "等号键"},      {"Semicolon键", "分号键"},   {"Slash键", "除号键"},
    {"Backslash键", "斜杠键"},
};

constexpr std::pair<std::string_view, std::string_view> kUnitAliases[] = {
    {"ms", "毫秒"}, {"s", "秒钟"},   {"sec", "秒钟"},  {"second", "秒钟"}, {"seconds", "秒钟"},
    {"min", "分钟"}, {"minute", "分钟"}, {"minutes", "分钟"}, {"h", "小时"}, {"hour", "小时"},
    {"hours", "小时"},
};

// The nearest of the words and the aliases' names, an alias standing for
// its word.
std::string Nearest(std::string_view word, const std::vector<std::string_view>& words,
                    std::span<const std::pair<std::string_view, std::string_view>> aliases) {
  for (const auto& [alias, meant] : aliases) {
    if (Characters(alias) == Characters(word)) return std::string(meant);
  }
  std::vector<std::string_view> vocabulary = words;
  for (const auto& [alias, meant] : aliases) vocabulary.push_back(alias);
  const std::string nearest = NearestWord(word, vocabulary);
  for (const auto& [alias, meant] : aliases) {
    if (nearest == alias) return std::string(meant);
  }
  return nearest;
}

}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
  const std::u32string s = Characters(a), t = Characters(b);
  // Three rows of the optimal string alignment table.
  std::vector<int> before(t.size() + 1), last(t.size() + 1), now(t.size() + 1);
  for (size_t j = 0; j <= t.size(); ++j) last[j] = static_cast<int>(j);
  for (size_t i = 1; i <= s.size(); ++i) {
    now[0] = static_cast<int>(i);
    for (size_t j = 1; j <= t.size(); ++j) {
      const int change = s[i - 1] == t[j - 1] ? 0 : 1;
      now[j] = std::min({last[j] + 1, now[j - 1] + 1, last[j - 1] + change});
      if (i > 1 && j > 1 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1]) now[j] = std::min(now[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, now);
  }
  return last[t.size()];
}

std::string NearestWord(std::string_view word, const std::vector<std::string_view>& vocabulary) {
  std::string_view best;
  int bestDistance = 0;
  for (std::string_view candidate : vocabulary) {
    if (candidate == word) return {};
    const int distance = EditDistance(word, candidate);
    if (best.empty() || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  if (best.empty()) return {};
  // Only the case differs: a word read with its exact case ("Tab键").
  if (bestDistance == 0) return std::string(best);
  const int length = static_cast<int>(Characters(word).size());
  const int longer = std::max(length, static_cast<int>(Characters(best).size()));
  if (bestDistance > (longer >= 5 ? 2 : 1) || bestDistance >= length) return {};
  return std::string(best);
}

std::string NearestKindWord(std::string_view word) { return NearestWord(word, KindWords()); }

std::string NearestKeyName(std::string_view name) {
  const std::vector<std::string> names = KeyNames();
  const std::vector<std::string_view> words(names.begin(), names.end());
  return Nearest(name, words, kKeyAliases);
}

std::string NearestUnitWord(std::string_view word) {
  return Nearest(word, {"毫秒", "秒钟", "分钟", "小时", "秒", "分", "时"}, kUnitAliases);
}

std::string NearestModifier(std::string_view part) { return NearestWord(part, {"Alt", "Ctrl", "Shift"}); }

}  // namespace vorrel

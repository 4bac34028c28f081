// The word of the script's vocabulary a misspelt one was most likely meant
// to be: for `check` and the warnings before a run, which say "回车键?"
// where a line wrote "Enter键".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// Edits between two texts, counted in characters (code points, ASCII
// letters in any case): a character put in, left out, changed, or two
// neighbours swapped each count one.
int EditDistance(std::string_view a, std::string_view b);

// The word of `vocabulary` nearest to `word`, when it is near enough to be
// a slip rather than another word: the same word in another case, or at
// most one edit (two for words of five characters or more) and fewer edits
// than the word has characters. The first of equally near words; empty
// when none is near or `word` is one of them as it stands.
std::string NearestWord(std::string_view word, const std::vector<std::string_view>& vocabulary);

// The same over each part of the script's own words: kind words, key names
// (common English key names, "Enter键", "Space键", lead to their key), delay
// units, and the modifier names of a combination.
std::string NearestKindWord(std::string_view word);
std::string NearestKeyName(std::string_view name);
std::string NearestUnitWord(std::string_view word);
std::string NearestModifier(std::string_view part);

}  // namespace vorrel

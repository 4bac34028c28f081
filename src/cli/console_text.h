// Text bound for the runner's standard streams, converted on its way out
// (UTF-16 for a console window, code page 936 for a file or a pipe): UTF-8
// written in pieces must be cut only between characters, or a character
// split over two writes would come out as two broken ones.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorrel {

// The length of the longest start of `utf8` that does not end inside a
// character: a lead byte at the end whose continuation bytes have not come
// yet is left for the next piece. Malformed bytes count as whole (they are
// written as U+FFFD, never held back for ever).
std::size_t CompleteUtf8Length(std::string_view utf8);

}  // namespace vorrel

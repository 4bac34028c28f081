// Values of one target window: the fields a script line names as {参数1} to
// {参数9} ({参数} is {参数1}), so one script types each window's own account,
// name or number. Values belong to target rows, never to the script text,
// and may be secret: nothing here logs or shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

constexpr int kValueFieldCount = 9;

// A row's fields in order; a row may hold fewer than nine, or none.
using WindowValues = std::vector<std::string>;

// Replaces every {参数N} (N 1 to 9) and {参数} in `text` with the row's field
// (an empty text for a field the row does not have) and every "{{" with "{".
// Any other text in braces stays as it stands. Field numbers used but
// missing are added to `missing` once each, in order of first use.
std::string FillValues(std::string_view text, const WindowValues& values, std::vector<int>* missing = nullptr);

// The field numbers a text names, ascending, once each.
std::vector<int> ValueFieldsUsed(std::string_view text);

// A values file: one line per target row in the list's order (CR LF or
// LF), fields separated by tabs, UTF-8 here. A final line break adds no
// row; an empty line is a row without values.
std::vector<WindowValues> ParseValuesText(std::string_view text);
// The same form back, CR LF after every row.
std::string FormatValuesText(const std::vector<WindowValues>& rows);

// One row's fields as typed in the list's in-place editor (tab-separated)
// and back. Fields beyond the ninth are dropped by the reader.
WindowValues ValuesFromEditText(std::string_view text);
std::string ValuesEditText(const WindowValues& values);
// The list's cell: the fields joined by a visible separator.
std::string ValuesCellText(const WindowValues& values);

// The log line written at a window's first use of a field its row lacks.
std::string MissingValueLogText(long long window, int field);

// What an import says when the file's line count differs from the rows;
// empty when they match.
std::string ImportCountMessage(size_t fileRows, size_t listRows);

}  // namespace vorrel

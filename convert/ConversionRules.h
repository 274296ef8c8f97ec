#pragma once
// Rules of the line conversion on decoded characters, as the check of a
// converted personality reads a line by them (check/LineCheck) and the
// reference conversion applies them.
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// One field of a record as the comma-text rule reads it. `start` is where
// its text begins in the line: after the opening mark of a quoted field,
// inside which each doubled mark stands for one.
struct TRecordField {
    std::u16string text;
    size_t start = 0;
    bool quoted = false;
};

// The fields of a record of two or three fields, whose fields before the
// last are match patterns; empty for any other line.
std::vector<TRecordField> RecordFields(std::u16string_view line);

// Wildcard notation to regular-expression notation.
std::u16string PatternToRegex(std::u16string_view field);

// True when the numbers of "{" and "}" differ.
bool BracesUnbalanced(std::u16string_view line);

}  // namespace orbel

#pragma once
// Rewrites one line of a 2.00 data file into its 2.11 form: tags whose form
// changed get their new spelling, the match patterns of quoted records turn
// from wildcards into regular expressions, and the line's notes say what the
// author must fix by hand.
#include <string>
#include <string_view>
#include <vector>

#include "text/AnsiText.h"

namespace orbel {

struct TConvertedLine {
    TAnsiText line;      // without a line break
    TAnsiText warnings;  // each note is CR LF + its text
};

// Works on the decoded characters, one rule after another as the rules are
// written: the reference that the faster TByteLineConverter (ByteLineConverter.h)
// is held to by its tests and its fuzz target.
TConvertedLine ConvertLine(TAnsiView line);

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

// Rebuilds a record of two or three quoted fields with its pattern fields
// converted; any other line comes back unchanged.
std::u16string ConvertRecordLine(std::u16string_view line);

// Wildcard notation to regular-expression notation.
std::u16string PatternToRegex(std::u16string_view field);

// True when the numbers of "{" and "}" differ.
bool BracesUnbalanced(std::u16string_view line);

}  // namespace orbel

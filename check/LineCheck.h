#pragma once
// The checks of one line of a 2.11 data file, on its decoded characters,
// grounded in the converter's own rules and tables: what the converter
// notes, what it would still convert, what only a second conversion writes,
// and patterns that no regular-expression dialect accepts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/Finding.h"
#include "text/AnsiText.h"

namespace orbel::check {

// An edit inside the line (see TEdit).
struct TLineEdit {
    size_t column;  // 1-based, in characters
    size_t length;
    std::string text;  // UTF-8
    bool operator==(const TLineEdit&) const = default;
};

struct TLineFinding {
    size_t column;  // 1-based, in characters
    const TFindingKind* kind;
    std::vector<std::string> values;  // UTF-8, for the kind's text
    std::vector<TLineEdit> edits;     // the mechanical fix, if there is one
};

struct TLineCheck {
    std::vector<TLineFinding> findings;  // in the order of their columns
    // A pattern starts "..*": what a second conversion makes of "*", but
    // also what one conversion makes of the 2.00 "?*" ("at least one
    // character"), so it is no finding by itself.
    bool twiceConvertedPattern = false;
    size_t characters = 0;  // the line's length, where a finding after it stands
};

TLineCheck CheckLine(std::u16string_view text);
// The same for a line of code page 932 bytes, found on the bytes: what
// CheckLine finds in the line decoded, at the same columns (in decoded
// characters), without decoding what no rule looks at.
TLineCheck CheckLine(TAnsiView bytes);

// CheckLine's findings.
std::vector<TLineFinding> CheckDataLine(std::u16string_view text);

// The kinds that only a second conversion of a line gives.
bool IsTwiceConverted(const TLineFinding& finding);

// The kinds that speak of single bytes, which a file in another encoding
// than code page 932 gives everywhere.
bool IsByteFinding(const TLineFinding& finding);

}  // namespace orbel::check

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

namespace orbel::check {

struct TLineFinding {
    size_t column;  // 1-based, in characters
    const TFindingKind* kind;
    std::vector<std::string> values;  // UTF-8, for the kind's text
};

// In the order of their columns.
std::vector<TLineFinding> CheckDataLine(std::u16string_view text);

// The kinds that only a second conversion of a line gives.
bool IsTwiceConverted(const TLineFinding& finding);

}  // namespace orbel::check

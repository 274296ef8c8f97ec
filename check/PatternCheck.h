#pragma once
// A structural check of a record's pattern field written as a regular
// expression. The engine's own dialect is not known, so only what no dialect
// accepts is an error; a wildcard left from the old notation is a warning.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/Finding.h"

namespace orbel::check {

struct TPatternProblem {
    size_t at;  // index in the field
    const TFindingKind* kind;
    std::u16string what;  // the character in question, for the message
};

// In the order of their places in the field.
std::vector<TPatternProblem> CheckPattern(std::u16string_view pattern);

// The characters a problem can come from: a pattern that holds none of
// them has none.
bool IsPatternMark(char16_t c);

}  // namespace orbel::check

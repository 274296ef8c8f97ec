#pragma once
// The line conversion worked out on the decoded characters, one rule after
// another as the rules are written: the reference that the program's
// TLineConverter::ConvertLine (convert/LineConverter.h), which works on the
// bytes in one pass, is held to by its tests and its fuzz target.
#include <string>
#include <string_view>

#include "convert/LineConverter.h"

namespace orbel {

TConvertedLine ConvertLineReference(TAnsiView line);

// Rebuilds a record of two or three quoted fields with its pattern fields
// converted; any other line comes back unchanged.
std::u16string ConvertRecordLineReference(std::u16string_view line);

}  // namespace orbel

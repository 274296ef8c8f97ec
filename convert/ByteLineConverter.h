#pragma once
// The line conversion worked out on the code page 932 bytes in one pass,
// giving the same line and notes as ConvertLine byte for byte. Characters
// are stepped over by their lead and trail bytes, so a trail byte with the
// value of "\", "{" or "}" is never taken for one; only the characters at a
// brace are decoded, to compare folded tags.
#include <array>
#include <string>
#include <string_view>

#include "convert/LineConverter.h"

namespace orbel {

class TByteLineConverter {
public:
    TConvertedLine Convert(TAnsiView text);

private:
    std::array<std::string, 3> fields_;  // the fields of a record, unquoted, kept for their memory
};

}  // namespace orbel

// Line lists: any bytes split into lines, and written lines split back into
// the same lines.
#include <algorithm>

#include "fuzz/FuzzCheck.h"
#include "text/LineList.h"

using namespace orbel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TLineText text = SplitLines(fuzz::Bytes(data, size));
    for (const TAnsiView line : text.lines)
        fuzz::Require(line.Bytes().find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
                      "no line holds CR, LF or NUL");
    const TLineText again = SplitLines(JoinLines(text.lines));
    fuzz::Require(again.lines == text.lines, "SplitLines(JoinLines(lines)) == lines");
    fuzz::Require(!again.cutAtNul, "written lines hold no NUL");
    return 0;
}

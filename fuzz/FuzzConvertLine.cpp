// The program's line converter takes any line: it never throws, never puts a line
// break into its result, and leaves a line alone that has nothing it
// rewrites (no brace of either width and no quotation mark).
#include <algorithm>

#include "convert/LineConverter.h"
#include "fuzz/FuzzCheck.h"
#include "text/CodePage932.h"

using namespace orbel;

namespace {

// Decided on the decoded text: in code page 932 the bytes of "{" and "}" can
// also be the second byte of a double-byte character.
bool HasRewrittenCharacter(std::u16string_view text) {
    return text.find_first_of(u"{}\uFF5B\uFF5D\"") != std::u16string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A line as a line list gives it: without its breaks.
    std::string bytes(fuzz::Bytes(data, size));
    std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
    const TAnsiView line = TAnsiView::FromBytes(bytes);

    static TLineConverter converter;  // kept between inputs, as a run keeps it between lines
    TConvertedLine converted;
    try {
        converted = converter.ConvertLine(line);
    } catch (...) {
        fuzz::Require(false, "ConvertLine does not throw");
    }
    fuzz::Require(converted.line.Bytes().find_first_of("\r\n") == std::string_view::npos,
                  "the result has no line break");

    const std::u16string text = Cp932ToUnicode(line);
    if (!HasRewrittenCharacter(text)) {
        // Encoding writes duplicate codes in their preferred form, as any
        // write of the line would.
        fuzz::Require(converted.line == UnicodeToCp932(text), "a line with nothing to rewrite stays");
        fuzz::Require(converted.warnings.empty(), "a line with nothing to rewrite has no notes");
    }
    return 0;
}

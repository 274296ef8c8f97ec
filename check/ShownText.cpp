/*
 * Turns decoded text into shown UTF-8 by splitting it at each kept-byte surrogate: the run before
 * it goes through VisibleText, and the byte becomes a lowercase "\xNN" escape.
 */
#include "check/ShownText.h"

#include <cstdio>

#include "platform/NativePath.h"
#include "text/Exception.h"
#include "text/Unicode.h"

namespace orbel::check {

std::string ShownText(std::u16string_view text) {
    std::string shown;
    size_t start = 0;
    // `start` is the first character not yet written.
    const auto flush = [&](size_t end) { shown += VisibleText(Utf16ToUtf8(text.substr(start, end - start))); };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsKeptByte(text[i])) continue;
        flush(i);
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(KeptByteValue(text[i])));
        shown += escape;
        start = i + 1;
    }
    flush(text.size());
    return shown;
}

std::string ShownPath(const std::filesystem::path& path) {
    return ShownText(Utf8ToUtf16(PathToUtf8(path)));
}

}  // namespace orbel::check

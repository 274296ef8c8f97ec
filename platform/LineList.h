#pragma once
// Line lists: text files as ordered lists of byte-string lines (code page 932
// text as it stands in the file).
//
// Reading splits at CR, LF or CR LF (LF CR is two breaks); a final line
// without a break counts, a final break adds no empty line, and a NUL byte
// ends the text. No byte-order mark is recognised. Writing puts CR LF after
// every line, the last included.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

using TLineList = std::vector<std::string>;

struct TLineText {
    TLineList lines;
    bool cutAtNul = false;  // a NUL byte ended the text before its end
};

TLineText SplitLines(std::string_view text);

// Calls `take` with each line of the text in order, split as SplitLines
// splits, without building a list; returns whether a NUL ended the text.
template <class Take>
bool ForEachLine(std::string_view text, Take&& take) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            take(text.substr(start));
            break;
        }
        take(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return nul != std::string_view::npos;
}

// Bytes below 32 (NUL, tab, line breaks, escapes): no part of a line of
// text the programs' files hold.
bool HasControlByte(std::string_view text);

// Every line followed by CR LF.
std::string JoinLines(const TLineList& lines);

// Reads no further than a NUL. Throws EFOpenError or ETooLarge (see
// ReadFileBytes).
TLineText LoadLines(const std::filesystem::path& path);

// Atomic; throws EFCreateError or EWriteError (see WriteFileAtomically).
void SaveLines(const std::filesystem::path& path, const TLineList& lines);

}  // namespace orbel

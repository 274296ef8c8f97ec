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

// Every line followed by CR LF.
std::string JoinLines(const TLineList& lines);

// Throws EFOpenError (see ReadFileBytes).
TLineText LoadLines(const std::filesystem::path& path);

// Atomic; throws EFCreateError or EWriteError (see WriteFileAtomically).
void SaveLines(const std::filesystem::path& path, const TLineList& lines);

}  // namespace orbel

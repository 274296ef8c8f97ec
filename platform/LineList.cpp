#include "LineList.h"

#include "FileIO.h"

namespace orbel {

TLineText SplitLines(std::string_view text) {
    TLineText result;
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        text = text.substr(0, nul);
        result.cutAtNul = true;
    }
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            result.lines.emplace_back(text.substr(start));
            break;
        }
        result.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return result;
}

std::string JoinLines(const TLineList& lines) {
    size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

TLineText LoadLines(const std::filesystem::path& path) {
    return SplitLines(ReadFileBytes(path));
}

void SaveLines(const std::filesystem::path& path, const TLineList& lines) {
    WriteFileAtomically(path, JoinLines(lines));
}

}  // namespace orbel

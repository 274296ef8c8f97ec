#include "LineList.h"

#include <algorithm>

#include "FileIO.h"

namespace orbel {

TLineText SplitLines(std::string_view text) {
    TLineText result;
    result.cutAtNul = ForEachLine(text, [&](std::string_view line) { result.lines.emplace_back(line); });
    return result;
}

bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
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
    return SplitLines(ReadFileUpToNul(path));
}

void SaveLines(const std::filesystem::path& path, const TLineList& lines) {
    WriteFileAtomically(path, JoinLines(lines));
}

}  // namespace orbel

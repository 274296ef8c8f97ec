/*
 * Reads and writes a list of files, one entry per line. Loading refuses a list that holds a
 * control byte or a NUL, naming the line it stands on, before any entry becomes a path. Saving
 * writes each path's list entry as a line.
 */
#include "FileList.h"

#include "CoreTexts.h"
#include "FileIO.h"
#include "FillText.h"
#include "NativePath.h"

namespace orbel {

namespace {

[[noreturn]] void Refuse(std::string_view text, const std::filesystem::path& path, size_t line) {
    throw EFileListRefused(FillText(text, {DisplayPath(path), std::to_string(line)}));
}

// The line the first NUL stands on: after the lines before it, or at the end
// of the last one when no break comes between.
size_t LineOfNul(std::string_view bytes, size_t linesBefore) {
    // With "a\r\n\0" the NUL follows a break and starts line linesBefore + 1; with "a\r\nb\0" it
    // stands on the last line counted.
    const std::string_view before = bytes.substr(0, bytes.find('\0'));
    const bool startsLine = before.empty() || before.back() == '\r' || before.back() == '\n';
    return startsLine ? linesBefore + 1 : linesBefore;
}

}  // namespace

std::vector<std::filesystem::path> LoadFileList(const std::filesystem::path& path) {
    const std::string bytes = ReadFileUpToNul(path);
    TLineText text = SplitLines(bytes);
    for (size_t i = 0; i < text.lines.size(); ++i)
        if (HasControlByte(text.lines[i])) Refuse(kListControlByteText, path, i + 1);
    if (text.cutAtNul) Refuse(kListNulText, path, LineOfNul(bytes, text.lines.size()));
    std::vector<std::filesystem::path> files;
    files.reserve(text.lines.size());
    for (const TAnsiView line : text.lines) files.push_back(PathFromListEntry(line));
    return files;
}

void SaveFileList(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files) {
    TLineList lines;
    for (const std::filesystem::path& file : files) lines.push_back(ListEntryFromPath(file));
    SaveLines(path, lines);
}

}  // namespace orbel

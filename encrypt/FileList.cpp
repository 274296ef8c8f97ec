#include "encrypt/FileList.h"

#include <optional>

#include "encrypt/EncryptTexts.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "platform/NativePath.h"
#include "text/CodePage932.h"
#include "text/FillText.h"
#include "text/Unicode.h"

namespace orbel {

namespace {

[[noreturn]] void Refuse(std::string_view text, const std::filesystem::path& path, size_t line) {
    throw EFileListRefused(FillText(text, {DisplayPath(path), std::to_string(line)}));
}

// The line the first NUL stands on: after the lines before it, or at the end
// of the last one when no break comes between.
size_t LineOfNul(std::string_view bytes, size_t linesBefore) {
    const std::string_view before = bytes.substr(0, bytes.find('\0'));
    const bool startsLine = before.empty() || before.back() == '\r' || before.back() == '\n';
    return startsLine ? linesBefore + 1 : linesBefore;
}

// A lone surrogate stands for a byte of a POSIX name that is no UTF-8 (or
// for half a character in a Windows name): written to the list as a byte,
// it would load as another name.
std::optional<size_t> FindLoneSurrogate(std::u16string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const char32_t c = CodePointAt(name, i);
        if (c >= 0xD800 && c <= 0xDFFF) return i;
        if (c > 0xFFFF) ++i;
    }
    return std::nullopt;
}

// The list's line for `file`: its name in code page 932 on every system, so
// that a list saved by one build loads in the other. A name that would load
// back as another name, or as more than one line, is refused.
TAnsiText ListEntryOf(const std::filesystem::path& file) {
    const std::u16string name = PathToText(file);
    const auto refuse = [&file](std::string_view text, const std::string& detail = {}) {
        throw EFileListRefused(FillText(text, {DisplayPath(file), detail}));
    };
    if (FindLoneSurrogate(name)) refuse(kListNameNotTextText);
    if (const auto at = FindUnencodable(name)) refuse(kListNameUnencodableText, CodePointName(CodePointAt(name, *at)));
    TAnsiText entry = UnicodeToCp932(name);
    if (HasControlByte(entry)) refuse(kListNameControlByteText);
    return entry;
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
    for (const TAnsiView line : text.lines) files.push_back(PathFromText(Cp932ToUnicode(line)));
    return files;
}

void SaveFileList(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files) {
    TLineList lines;
    for (const std::filesystem::path& file : files) lines.push_back(ListEntryOf(file));
    SaveLines(path, lines);
}

}  // namespace orbel

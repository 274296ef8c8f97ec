#include "FileList.h"

#include "FileIO.h"

namespace orbel {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& path, size_t line, const char* what) {
    throw EFileListRefused("ファイルリスト " + DisplayPath(path) + " の " + std::to_string(line) + " 行目に" + what +
                           "があるため読み込めません");
}

// The line the first NUL stands on: after the lines before it, or at the end
// of the last one when no break comes between.
size_t LineOfNul(std::string_view bytes, size_t linesBefore) {
    const std::string_view before = bytes.substr(0, bytes.find('\0'));
    const bool startsLine = before.empty() || before.back() == '\r' || before.back() == '\n';
    return startsLine ? linesBefore + 1 : linesBefore;
}

}  // namespace

TLineList LoadFileList(const std::filesystem::path& path) {
    const std::string bytes = ReadFileUpToNul(path);
    TLineText text = SplitLines(bytes);
    for (size_t i = 0; i < text.lines.size(); ++i)
        if (HasControlByte(text.lines[i])) Refuse(path, i + 1, "制御文字");
    if (text.cutAtNul) Refuse(path, LineOfNul(bytes, text.lines.size()), " NUL 文字");
    return std::move(text.lines);
}

}  // namespace orbel

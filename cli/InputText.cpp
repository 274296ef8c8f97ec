#include "cli/InputText.h"

#include "cli/CliTexts.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "text/FillText.h"

namespace orbel::cli {

namespace {

bool IsStandardInput(const std::string* name) {
    return !name || *name == "-";
}

// A named pipe, /dev/stdin or a shell's <(...) is read as standard input is,
// a line at a time; a file of known size keeps the limit every command keeps.
std::FILE* OpenInput(const std::string* name) {
    if (IsStandardInput(name)) return stdin;
    const std::filesystem::path path = PathFromUtf8(*name);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) throw EFOpenError(path);
    RefuseLargerThan(path, kInputLimit);
    std::FILE* file = OpenForReading(path);
    if (!file) throw EFOpenError(path);
    return file;
}

}  // namespace

TInputLines::TInputLines(const std::string* name, std::uintmax_t lineLimit, TNulByte nul)
    : name_(IsStandardInput(name) ? nullptr : name), file_(OpenInput(name)), lineLimit_(lineLimit), nul_(nul) {}

TInputLines::~TInputLines() {
    if (file_ != stdin) std::fclose(file_);
}

// One byte at a time: the stream hands out what a pipe has without waiting
// for a full buffer, so reading ends at the line break that was asked for.
// Each byte is thus a block of its own, and a CR's LF is known only when the
// next line is asked for.
bool TInputLines::Next(std::string& line) {
    line.clear();
    while (!ended_) {
        const int c = std::getc(file_);
        if (c == EOF) {
            ended_ = true;
            failed_ = std::ferror(file_) != 0;
            return !line.empty() && !failed_;
        }
        const char byte = static_cast<char>(c);
        if (crAtBlockEnd_.TakesLineFeed(byte)) continue;
        const TLineEnd end = FindLineEnd(std::string_view(&byte, 1), 0);
        if (end.lineBreak == TLineBreak::Cr || end.lineBreak == TLineBreak::Lf) {
            crAtBlockEnd_.Note(end, 1);
            ++lineNumber_;
            return true;
        }
        if (end.lineBreak == TLineBreak::Nul && nul_ == TNulByte::EndsText) {
            ended_ = true;
            cutAtNul_ = true;
            return !line.empty();
        }
        if (line.size() >= lineLimit_)
            throw ETooLarge(FillText(kInputLineText, {Source(), std::to_string(lineNumber_ + 1)}), lineLimit_);
        line.push_back(byte);
    }
    return false;
}

void TInputLines::ThrowIfFailed() const {
    if (!failed_) return;
    if (name_) throw EFOpenError(PathFromUtf8(*name_));
    throw Exception(std::string(kStdinFailedText));
}

std::string TInputLines::Source() const {
    return name_ ? FillText(kInputFileText, {DisplayPath(PathFromUtf8(*name_))}) : std::string(kStdinText);
}

}  // namespace orbel::cli

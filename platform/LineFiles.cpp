#include "platform/LineFiles.h"

#include <string_view>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/NativeFile.h"
#include "platform/PlatformTexts.h"
#include "text/FillText.h"

namespace orbel {

TLineReader::TLineReader(const std::filesystem::path& path, std::uintmax_t limit) : path_(path), limit_(limit) {
    if (!FileExists(path)) throw EFOpenError(path);
    RefuseLargerThan(path, limit);
    file_ = OpenForReading(path);
    if (!file_) throw EFOpenError(path);
}

TLineReader::~TLineReader() {
    std::fclose(file_);
}

// 32 KiB a read: the reads are few against the time the lines take, and
// the block is much of the memory a conversion or a batch holds.
bool TLineReader::Fill() {
    block_.resize(size_t{1} << 15);
    block_.resize(std::fread(block_.data(), 1, block_.size(), file_));
    at_ = 0;
    if (std::ferror(file_)) throw EFOpenError(path_);
    return !block_.empty();
}

// Both forms in one: Next's piece goes straight into its line, without a
// call through std::function for each.
template <class Take>
bool TLineReader::ReadLine(Take&& take) {
    lastBreak_ = TLineBreak::End;
    std::uintmax_t length = 0;
    while (!ended_) {
        if (at_ == block_.size() && !Fill()) {
            ended_ = true;
            breaksAreCrLf_ = breaksAreCrLf_ && length == 0;
            break;
        }
        const std::string_view block(block_);
        const TLineEnd end = FindLineEnd(block, at_);
        length += end.end - at_;
        if (length > limit_) throw ETooLarge(FillText(kFileLineSubjectText, {DisplayPath(path_)}), limit_);
        take(TAnsiView::FromBytes(block.substr(at_, end.end - at_)));
        at_ = end.next;
        if (end.lineBreak == TLineBreak::End) continue;
        lastBreak_ = end.lineBreak;
        if (end.lineBreak == TLineBreak::Nul) {
            ended_ = cutAtNul_ = true;
            return length != 0;
        }
        // The LF of a CR LF is looked for now, so that this line's break is
        // known before the next line is asked for.
        if (crAtBlockEnd_.Note(end, block.size()) && Fill() && crAtBlockEnd_.TakesLineFeed(block_[0])) {
            at_ = 1;
            lastBreak_ = TLineBreak::CrLf;
        }
        breaksAreCrLf_ = breaksAreCrLf_ && lastBreak_ == TLineBreak::CrLf;
        return true;
    }
    return length != 0;
}

bool TLineReader::Next(TAnsiText& line) {
    line.clear();
    return ReadLine([&line](TAnsiView piece) { line += piece; });
}

bool TLineReader::NextInPieces(const std::function<void(TAnsiView)>& take) {
    return ReadLine(take);
}

TLineText LoadLines(const std::filesystem::path& path) {
    TLineText result;
    result.lines = TLineList::FromText(ReadFileUpToNul(path), result.cutAtNul);
    return result;
}

void SaveLines(const std::filesystem::path& path, const TLineList& lines) {
    WriteFileAtomically(path, JoinLines(lines));
}

}  // namespace orbel

#include "platform/LineFiles.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/NativeFile.h"
#include "platform/PlatformTexts.h"
#include "text/FillText.h"

namespace orbel {

namespace {

// CR, LF and NUL, which end a line; one look-up per byte.
constexpr std::array<bool, 256> kEndsLine = [] {
    std::array<bool, 256> ends{};
    ends['\r'] = ends['\n'] = ends['\0'] = true;
    return ends;
}();

}  // namespace

TLineReader::TLineReader(const std::filesystem::path& path, std::uintmax_t limit) : path_(path), limit_(limit) {
    if (!FileExists(path)) throw EFOpenError(path);
    RefuseLargerThan(path, limit);
    file_ = OpenForReading(path);
    if (!file_) throw EFOpenError(path);
}

TLineReader::~TLineReader() {
    std::fclose(file_);
}

bool TLineReader::Fill() {
    block_.resize(size_t{1} << 16);
    block_.resize(std::fread(block_.data(), 1, block_.size(), file_));
    at_ = 0;
    if (std::ferror(file_)) throw EFOpenError(path_);
    return !block_.empty();
}

bool TLineReader::Next(TAnsiText& line) {
    line.clear();
    lastBreak_ = TLineBreak::End;
    while (!ended_) {
        if (at_ == block_.size() && !Fill()) {
            ended_ = true;
            breaksAreCrLf_ = breaksAreCrLf_ && !lineFeedAfterReturn_ && line.empty();
            break;
        }
        if (std::exchange(lineFeedAfterReturn_, false)) {
            breaksAreCrLf_ = breaksAreCrLf_ && block_[at_] == '\n';
            if (block_[at_] == '\n') {
                ++at_;
                continue;
            }
        }
        const auto begin = block_.begin() + static_cast<std::ptrdiff_t>(at_);
        const auto stop =
            std::find_if(begin, block_.end(), [](char c) { return kEndsLine[static_cast<unsigned char>(c)]; });
        line += TAnsiView::FromBytes(std::string_view(begin, stop));
        if (line.size() > limit_) throw ETooLarge(FillText(kFileLineSubjectText, {DisplayPath(path_)}), limit_);
        at_ = static_cast<size_t>(stop - block_.begin());
        if (stop == block_.end()) continue;
        ++at_;
        if (*stop == '\0') {
            ended_ = cutAtNul_ = true;
            lastBreak_ = TLineBreak::Nul;
            return !line.empty();
        }
        lineFeedAfterReturn_ = *stop == '\r';
        // The LF of a CR LF is looked for now, so that this line's break is
        // known before the next line is asked for.
        lastBreak_ = lineFeedAfterReturn_ ? TLineBreak::Cr : TLineBreak::Lf;
        if (lineFeedAfterReturn_ && (at_ < block_.size() || Fill()) && block_[at_] == '\n') {
            ++at_;
            lineFeedAfterReturn_ = false;
            lastBreak_ = TLineBreak::CrLf;
        }
        breaksAreCrLf_ = breaksAreCrLf_ && lastBreak_ == TLineBreak::CrLf;
        return true;
    }
    return !line.empty();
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

/*
 * Keeps a line list as one byte string plus each line's end offset, splits text into it, reads
 * files a line at a time and joins lines back with CR LF. FromText counts lines first, then packs
 * them into the text's own buffer, so a file's bytes are held once. TLineReader refills a fixed
 * block and, when a CR ends a block, reads the next one at once to see whether an LF completes the
 * break. LoadLines and SaveLines wrap ReadFileUpToNul and WriteFileAtomically.
 */
#include "LineList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "Exception.h"
#include "FileIO.h"
#include "FillText.h"
#include "NativeFile.h"
#include "PlatformTexts.h"

namespace orbel {

TLineList::TLineList(std::initializer_list<TAnsiView> lines) {
    for (const TAnsiView line : lines) push_back(line);
}

void TLineList::CheckRoom(size_t more) const {
    // Offsets are 32-bit, so the whole text must fit in uint32; the check subtracts from the
    // maximum so that it cannot overflow itself.
    if (more > std::numeric_limits<std::uint32_t>::max() - bytes_.size())
        throw std::length_error("TLineList: more than 4 GiB of lines");
}

void TLineList::reserve(size_t lines, size_t bytes) {
    ends_.reserve(lines);
    bytes_.reserve(bytes);
}

void TLineList::push_back(TAnsiView line) {
    CheckRoom(line.size());
    bytes_ += line.Bytes();
    // Only ends are kept: a line starts at the previous end, or at 0 for the first.
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void TLineList::push_front(TAnsiView line) {
    CheckRoom(line.size());
    bytes_.insert(0, line.Bytes());
    const auto shift = static_cast<std::uint32_t>(line.size());
    // Every existing end moves by the new line's length: ends {3,5} with a 2-byte line in front
    // become {2,5,7}.
    for (std::uint32_t& end : ends_) end += shift;
    ends_.insert(ends_.begin(), shift);
}

void TLineList::pop_front() {
    // The first end equals the first line's length, since it starts at 0; the list must not be
    // empty.
    const std::uint32_t shift = ends_.front();
    bytes_.erase(0, shift);
    ends_.erase(ends_.begin());
    for (std::uint32_t& end : ends_) end -= shift;
}

TLineList TLineList::FromText(std::string text, bool& cutAtNul) {
    size_t count = 0;
    ForEachLine(text, [&](std::string_view) { ++count; });
    TLineList list;
    // One check on the whole text bounds every offset, as the packed lines are never longer than
    // it.
    list.CheckRoom(text.size());
    list.ends_.reserve(count);
    // Each line moves down over the breaks before it, never past its own
    // start, so the text's own memory holds the lines.
    size_t put = 0;
    cutAtNul = ForEachLine(text, [&](std::string_view line) {
        // Source and destination may overlap, hence memmove: in "ab\r\ncd", "cd" moves from 4 to
        // 2, giving "abcd" with ends {2,4}.
        std::memmove(text.data() + put, line.data(), line.size());
        put += line.size();
        list.ends_.push_back(static_cast<std::uint32_t>(put));
    });
    text.resize(put);
    list.bytes_ = std::move(text);
    return list;
}

TLineText SplitLines(std::string_view bytes) {
    TLineText result;
    result.lines = TLineList::FromText(std::string(bytes), result.cutAtNul);
    return result;
}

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
    // 64 KiB a read.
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
            // At the end of the file, a CR still waiting for its LF or a last line without a break
            // clears BreaksAreCrLf.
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
        // The table look-up stops at the first CR, LF or NUL, or at the block's end.
        const auto stop =
            std::find_if(begin, block_.end(), [](char c) { return kEndsLine[static_cast<unsigned char>(c)]; });
        line += TAnsiView::FromBytes(std::string_view(begin, stop));
        // Checked after each piece, so a long line spread over several blocks throws as soon as it
        // passes the limit.
        if (line.size() > limit_) throw ETooLarge(FillText(kFileLineSubjectText, {DisplayPath(path_)}), limit_);
        at_ = static_cast<size_t>(stop - block_.begin());
        // The block ran out inside the line: the loop refills it and keeps appending.
        if (stop == block_.end()) continue;
        ++at_;
        if (*stop == '\0') {
            ended_ = cutAtNul_ = true;
            lastBreak_ = TLineBreak::Nul;
            // For "ab\0" this returns "ab" with true; the next call returns false.
            return !line.empty();
        }
        lineFeedAfterReturn_ = *stop == '\r';
        // The LF of a CR LF is looked for now, so that this line's break is
        // known before the next line is asked for.
        lastBreak_ = lineFeedAfterReturn_ ? TLineBreak::Cr : TLineBreak::Lf;
        // When the CR was the block's last byte, Fill reads the next block here and at_ is 0.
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

bool HasControlByte(TAnsiView text) {
    // The lowest byte, without stopping early: a loop the compiler turns
    // into vector instructions.
    unsigned char lowest = 0xFF;
    // For "a\tb" the lowest byte is 9, so the result is true.
    for (const char c : text.Bytes()) lowest = std::min(lowest, static_cast<unsigned char>(c));
    return lowest < 32;
}

std::string JoinLines(const TLineList& lines) {
    std::string text;
    // Each line needs two more bytes for its CR LF, so one allocation serves the whole text.
    text.reserve(lines.TextSize() + 2 * lines.size());
    for (const TAnsiView line : lines) {
        text += line.Bytes();
        text += "\r\n";
    }
    return text;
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

/*
 * Lines are appended to one byte buffer with their running end offsets, and FromText splits a file
 * in two passes over its own memory.
 */
#include "text/LineList.h"

#include "text/ByteSearch.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace orbel {

TLineList::TLineList(std::initializer_list<TAnsiView> lines) {
    for (const TAnsiView line : lines) push_back(line);
}

void TLineList::CheckRoom(size_t more) const {
    // Written as a subtraction so that the check itself cannot overflow; the current size is
    // already known to fit in 32 bits.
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
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

TLineList TLineList::FromText(std::string text, bool& cutAtNul) {
    size_t count = 0;
    // The first pass only counts lines, so the index is reserved once before the second pass fills
    // it.
    ForEachLine(text, [&](std::string_view) { ++count; });
    TLineList list;
    // The whole text bounds the lines' bytes, since breaks are dropped.
    list.CheckRoom(text.size());
    list.ends_.reserve(count);
    // Each line moves down over the breaks before it, never past its own
    // start, so the text's own memory holds the lines.
    size_t put = 0;
    cutAtNul = ForEachLine(text, [&](std::string_view line) {
        std::memmove(text.data() + put, line.data(), line.size());
        put += line.size();
        list.ends_.push_back(static_cast<std::uint32_t>(put));
    });
    // Cuts off the bytes the dropped breaks leave at the end, and anything after a NUL.
    text.resize(put);
    list.bytes_ = std::move(text);
    return list;
}

TLineText SplitLines(std::string_view bytes) {
    TLineText result;
    result.lines = TLineList::FromText(std::string(bytes), result.cutAtNul);
    return result;
}

bool HasControlByte(TAnsiView text) {
    return byte_search::FindFirst<byte_search::TControlBytes>(text.Bytes(), 0) != text.size();
}

std::string JoinLines(const TLineList& lines) {
    std::string text;
    // Room for every line plus the two bytes of its CR LF.
    text.reserve(lines.TextSize() + 2 * lines.size());
    for (const TAnsiView line : lines) {
        text += line.Bytes();
        text += "\r\n";
    }
    return text;
}

}  // namespace orbel

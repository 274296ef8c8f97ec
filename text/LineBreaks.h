#pragma once
// The line-break rule, which every reader of lines follows: CR, LF and CR LF
// each end a line (LF CR is two breaks), a NUL ends the text, a final line
// without a break counts and a final break adds no empty line.
//
// FindLineEnd finds where a line ends and what ends it, in code page 932
// bytes or in UTF-16. A reader that takes its text in blocks keeps a
// TCrAtBlockEnd: the LF of a CR LF may begin the block after the CR's.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "text/ByteSearch.h"

namespace orbel {

// What ends a line: the end of the text when it has no break.
enum class TLineBreak { CrLf, Cr, Lf, Nul, End };

struct TLineEnd {
    std::size_t end;   // where the line's text ends and its break begins
    std::size_t next;  // where the next line begins, after the break
    TLineBreak lineBreak;
};

namespace line_breaks {

// CR, LF and NUL, the characters that end a line: one look-up for each
// character of the text, so that the search stays a plain scan.
inline constexpr std::array<bool, 256> kEndsLine = [] {
    std::array<bool, 256> ends{};
    ends['\r'] = ends['\n'] = ends['\0'] = true;
    return ends;
}();

template <class Char>
constexpr bool EndsLine(Char c) {
    const auto unit = static_cast<std::make_unsigned_t<Char>>(c);
    return unit < kEndsLine.size() && kEndsLine[unit];
}

// The line end whose break starts at `stop` (the text's size when it has
// none). A CR that is the text's last character ends its line alone.
template <class Char>
constexpr TLineEnd LineEndAt(std::basic_string_view<Char> text, std::size_t stop) {
    if (stop == text.size()) return {stop, stop, TLineBreak::End};
    if (text[stop] == Char('\0')) return {stop, stop + 1, TLineBreak::Nul};
    if (text[stop] == Char('\n')) return {stop, stop + 1, TLineBreak::Lf};
    if (stop + 1 < text.size() && text[stop + 1] == Char('\n')) return {stop, stop + 2, TLineBreak::CrLf};
    return {stop, stop + 1, TLineBreak::Cr};
}

// Where the first CR, LF or NUL stands from `from` on, a character at a
// time: the search on UTF-16, and the rule the byte search is held to.
template <class Char>
constexpr std::size_t FindLineBreakPlain(std::basic_string_view<Char> text, std::size_t from) {
    const auto stop =
        std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), [](Char c) { return EndsLine(c); });
    return static_cast<std::size_t>(stop - text.begin());
}

}  // namespace line_breaks

// The end of the line that begins at `from`. Bytes are searched 16 at a
// time (text/ByteSearch.h); UTF-16, and any text while compiling, a
// character at a time.
template <class Char>
constexpr TLineEnd FindLineEnd(std::basic_string_view<Char> text, std::size_t from) {
    if constexpr (std::is_same_v<Char, char>) {
        if (!std::is_constant_evaluated())
            return line_breaks::LineEndAt(text, byte_search::FindFirst<byte_search::TLineEndBytes>(text, from));
    }
    return line_breaks::LineEndAt(text, line_breaks::FindLineBreakPlain(text, from));
}

// For text read in blocks: a CR that ends one block and an LF that begins
// the next are one CR LF. The reader notes each line end it finds and hands
// the next block's first character to TakesLineFeed.
class TCrAtBlockEnd {
public:
    // Notes the line end found in a block of `size` characters; true when
    // it is a CR that ended the block, so that the next block decides.
    constexpr bool Note(const TLineEnd& line, std::size_t size) {
        held_ = line.lineBreak == TLineBreak::Cr && line.next == size;
        return held_;
    }

    // Whether `first`, the first character of the next block, is the LF
    // that makes the noted CR a CR LF: it belongs to that break, not to the
    // next line. Uses up the note.
    template <class Char>
    constexpr bool TakesLineFeed(Char first) {
        return std::exchange(held_, false) && first == Char('\n');
    }

private:
    bool held_ = false;
};

}  // namespace orbel

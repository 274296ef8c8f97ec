#pragma once
// Line lists: text files as ordered lists of lines of ANSI text (code page
// 932, as it stands in the file). The file list of the Encrypt page is one
// too (encrypt/FileList).
//
// Reading splits lines by the line-break rule (text/LineBreaks.h): at CR,
// LF or CR LF, up to a NUL. No byte-order mark is recognised. Writing puts
// CR LF after every line, the last included.
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/AnsiText.h"
#include "text/LineBreaks.h"

namespace orbel {

// The lines are held one after another in one buffer, with the end of each
// in an index, so a list of many short lines costs little more than its
// bytes: no heap string per line.
class TLineList {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TAnsiView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TAnsiView;
        const_iterator() = default;
        const_iterator(const TLineList* list, size_t index) : list_(list), index_(index) {}
        TAnsiView operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const TLineList* list_ = nullptr;
        size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = TAnsiView;

    TLineList() = default;
    TLineList(std::initializer_list<TAnsiView> lines);

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    TAnsiView operator[](size_t index) const {
        return TAnsiView::FromBytes(std::string_view(bytes_).substr(Begin(index), ends_[index] - Begin(index)));
    }
    TAnsiView front() const { return (*this)[0]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The bytes of the lines, breaks not counted.
    size_t TextSize() const { return bytes_.size(); }

    // The line's bytes, to change where they stand.
    std::span<char> Bytes(size_t index) {
        return std::span<char>(bytes_).subspan(Begin(index), ends_[index] - Begin(index));
    }

    void reserve(size_t lines, size_t bytes);
    void push_back(TAnsiView line);

    // Splits the file's bytes, reusing their memory for the lines.
    static TLineList FromText(std::string text, bool& cutAtNul);

    friend bool operator==(const TLineList& a, const TLineList& b) {
        return a.bytes_ == b.bytes_ && a.ends_ == b.ends_;
    }

private:
    size_t Begin(size_t index) const { return index == 0 ? 0 : ends_[index - 1]; }
    // The index holds 32-bit ends: the input limit keeps any list far below.
    void CheckRoom(size_t more) const;

    std::string bytes_;
    std::vector<std::uint32_t> ends_;
};

struct TLineText {
    TLineList lines;
    bool cutAtNul = false;  // a NUL byte ended the text before its end
};

// The lines of a file's bytes.
TLineText SplitLines(std::string_view bytes);

// Calls `take` with the bytes of each line of the text in order, split as
// SplitLines splits, without building a list; returns whether a NUL ended
// the text.
template <class Take>
bool ForEachLine(std::string_view text, Take&& take) {
    for (size_t start = 0; start < text.size();) {
        const TLineEnd line = FindLineEnd(text, start);
        const bool cutAtNul = line.lineBreak == TLineBreak::Nul;
        if (!cutAtNul || line.end > start) take(text.substr(start, line.end - start));
        if (cutAtNul) return true;
        start = line.next;
    }
    return false;
}

// Bytes below 32 (NUL, tab, line breaks, escapes): no part of a line of
// text the programs' files hold.
bool HasControlByte(TAnsiView text);

// The file's bytes: every line followed by CR LF.
std::string JoinLines(const TLineList& lines);

}  // namespace orbel

#pragma once
// Rules of the line conversion on decoded characters, as the check of a
// converted personality reads a line by them (check/LineCheck) and the
// reference conversion applies them.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// One field of a record as the comma-text rule reads it. `start` is where
// its text begins in the line: after the opening mark of a quoted field,
// inside which each doubled mark stands for one. `text` is a view of the
// line itself, or of the copy its record keeps of a quoted field that holds
// a doubled mark, so that a long line is not held twice.
struct TRecordField {
    std::u16string_view text;
    size_t start = 0;
    bool quoted = false;
};

// The fields of a record of two or three fields, whose fields before the
// last are match patterns; none for any other line. The views are valid for
// as long as both the record and the line it was read from are, and until
// the record is read again.
struct TRecord {
    std::vector<TRecordField> fields;
    std::deque<std::u16string> unescaped;  // its elements stay where they are as it grows or moves

    TRecord() = default;
    TRecord(TRecord&&) = default;
    TRecord& operator=(TRecord&&) = delete;
    TRecord(const TRecord&) = delete;
    TRecord& operator=(const TRecord&) = delete;
    ~TRecord() = default;
};
TRecord RecordFields(std::u16string_view line);
// The same into a record the caller keeps from line to line, whose memory
// is used again: a line then costs no allocation unless a field holds a
// doubled mark.
void RecordFields(std::u16string_view line, TRecord& record);

// Wildcard notation to regular-expression notation.
std::u16string PatternToRegex(std::u16string_view field);

// True when the numbers of "{" and "}" differ.
bool BracesUnbalanced(std::u16string_view line);

// The .gif rule: where the conversion, when asked, writes ".bmp" (as long)
// over ".gif", and so where the check notes one left: every ".gif" whose
// letters are ASCII in any case, wherever it stands in the line, at a
// name's end or not. It reads code page 932 bytes and decoded characters
// alike, since no byte of ".gif" can be part of a double-byte character.
// The first at or after `from`, or npos.
inline constexpr std::string_view kBmpExtension = ".bmp";
template <typename Char>
size_t FindGifExtension(std::basic_string_view<Char> line, size_t from = 0) {
    const auto is = [&](size_t k, char lower) { return line[k] == Char(lower) || line[k] == Char(lower - 32); };
    for (size_t i = line.find(Char('.'), from); i != line.npos && i + 4 <= line.size(); i = line.find(Char('.'), i + 1))
        if (is(i + 1, 'g') && is(i + 2, 'i') && is(i + 3, 'f')) return i;
    return line.npos;
}

}  // namespace orbel

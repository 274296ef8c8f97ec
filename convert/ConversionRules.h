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
// a doubled mark, so that a long line is not held twice. The rule reads
// decoded characters and code page 932 bytes alike: the quotation mark,
// the comma, the blanks and NUL are never part of a double-byte code, so
// the fields of the bytes are the bytes of the characters' fields.
template <class Char>
struct TBasicRecordField {
    std::basic_string_view<Char> text;
    size_t start = 0;
    bool quoted = false;
};

// The fields of a record of two or three fields, whose fields before the
// last are match patterns; none for any other line. The views are valid for
// as long as both the record and the line it was read from are, and until
// the record is read again.
template <class Char>
struct TBasicRecord {
    std::vector<TBasicRecordField<Char>> fields;
    std::deque<std::basic_string<Char>> unescaped;  // its elements stay where they are as it grows or moves

    TBasicRecord() = default;
    TBasicRecord(TBasicRecord&&) noexcept = default;
    TBasicRecord& operator=(TBasicRecord&&) = delete;
    TBasicRecord(const TBasicRecord&) = delete;
    TBasicRecord& operator=(const TBasicRecord&) = delete;
    ~TBasicRecord() = default;
};
using TRecordField = TBasicRecordField<char16_t>;
using TRecord = TBasicRecord<char16_t>;
using TByteRecord = TBasicRecord<char>;

TRecord RecordFields(std::u16string_view line);
// The same into a record the caller keeps from line to line, whose memory
// is used again: a line then costs no allocation unless a field holds a
// doubled mark.
void RecordFields(std::u16string_view line, TRecord& record);
void RecordFields(std::string_view line, TByteRecord& record);

// Wildcard notation to regular-expression notation.
std::u16string PatternToRegex(std::u16string_view field);

// True when the numbers of "{" and "}" differ.
bool BracesUnbalanced(std::u16string_view line);

// The .gif rule: where the conversion, when asked, writes ".bmp" (as long)
// over ".gif", and so where the check notes one left: every ".gif" whose
// letters are ASCII in any case, wherever it stands in the line, at a
// name's end or not. It reads code page 932 bytes and decoded characters
// alike, since no byte of ".gif" can be part of a double-byte character.
inline constexpr std::string_view kBmpExtension = ".bmp";
// Whether one stands at line[dot].
template <typename Char>
bool IsGifExtensionAt(std::basic_string_view<Char> line, size_t dot) {
    const auto is = [&](size_t k, char lower) { return line[k] == Char(lower) || line[k] == Char(lower - 32); };
    return dot + 4 <= line.size() && line[dot] == Char('.') && is(dot + 1, 'g') && is(dot + 2, 'i') && is(dot + 3, 'f');
}
// The first at or after `from`, or npos.
template <typename Char>
size_t FindGifExtension(std::basic_string_view<Char> line, size_t from = 0) {
    for (size_t i = line.find(Char('.'), from); i != line.npos && i + 4 <= line.size(); i = line.find(Char('.'), i + 1))
        if (IsGifExtensionAt(line, i)) return i;
    return line.npos;
}

}  // namespace orbel

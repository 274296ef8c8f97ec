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

}  // namespace orbel

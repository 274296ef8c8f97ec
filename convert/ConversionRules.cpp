#include "convert/ConversionRules.h"

#include <algorithm>

#include "convert/ConversionTables.h"
#include "core/TextReplace.h"
#include "text/Blanks.h"

namespace orbel {

namespace {

template <class Char>
void SkipBlanks(std::basic_string_view<Char> line, size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
}

// A quoted field from the opening mark at line[i]; a doubled mark inside
// stands for one, and a field without its closing mark runs to the end. A
// field without a doubled mark is its stretch of the line; one with them is
// unescaped into a copy the record keeps.
template <class Char>
TBasicRecordField<Char> ReadQuotedField(std::basic_string_view<Char> line, size_t& i, TBasicRecord<Char>& record) {
    const size_t start = i + 1;
    std::basic_string<Char>* copy = nullptr;
    size_t end = start;
    for (i = start; i < line.size();) {
        const size_t mark = std::min(line.find(Char('"'), i), line.size());
        if (copy) copy->append(line.substr(i, mark - i));
        end = mark;
        i = mark;
        if (i == line.size()) break;
        if (i + 1 < line.size() && line[i + 1] == Char('"')) {
            if (!copy) copy = &record.unescaped.emplace_back(line.substr(start, mark - start));
            copy->push_back(Char('"'));
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    if (copy) return {*copy, start, true};
    return {line.substr(start, end - start), start, true};
}

// The fields of a comma-separated line of optionally quoted fields.
template <class Char>
void SplitCommaText(std::basic_string_view<Char> line, TBasicRecord<Char>& record) {
    size_t i = 0;
    SkipBlanks(line, i);
    // A NUL outside a quoted field ends the fields: it ends an unquoted
    // field and is no blank to skip, so the text stops there.
    while (i < line.size() && line[i] != Char('\0')) {
        if (line[i] == Char('"')) {
            record.fields.push_back(ReadQuotedField(line, i, record));
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != Char(',') && !IsBlankOrNul(line[i])) ++i;
            record.fields.push_back({line.substr(start, i - start), start, false});
        }
        SkipBlanks(line, i);
        if (i < line.size() && line[i] == Char(',')) {
            ++i;
            SkipBlanks(line, i);
        }
    }
}

template <class Char>
void ReadRecordFields(std::basic_string_view<Char> line, TBasicRecord<Char>& record) {
    record.fields.clear();
    record.unescaped.clear();
    // Only an empty line or one that starts with a quotation mark is read as
    // a record.
    if (!line.empty() && line.front() != Char('"')) return;
    SplitCommaText(line, record);
    if (record.fields.size() != 2 && record.fields.size() != 3) {
        record.fields.clear();
        record.unescaped.clear();
    }
}

}  // namespace

std::u16string PatternToRegex(std::u16string_view field) {
    std::u16string result(field);
    // A field holds few of the marks; one that lacks a mark is not copied for it.
    for (const auto& [from, to] : conversion::kPatternSubstitutions)
        if (result.find(from) != std::u16string::npos) result = ReplaceAll(result, from, to);
    return result;
}

TRecord RecordFields(std::u16string_view line) {
    TRecord record;
    RecordFields(line, record);
    return record;
}

void RecordFields(std::u16string_view line, TRecord& record) {
    ReadRecordFields(line, record);
}

void RecordFields(std::string_view line, TByteRecord& record) {
    ReadRecordFields(line, record);
}

bool BracesUnbalanced(std::u16string_view line) {
    long balance = 0;
    for (char16_t c : line) balance += (c == u'{') - (c == u'}');
    return balance != 0;
}

}  // namespace orbel

#include "convert/ConversionRules.h"

#include <algorithm>

#include "convert/ConversionTables.h"
#include "core/TextReplace.h"
#include "text/Blanks.h"

namespace orbel {

namespace {

void SkipBlanks(std::u16string_view line, size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
}

// A quoted field from the opening mark at line[i]; a doubled mark inside
// stands for one, and a field without its closing mark runs to the end.
TRecordField ReadQuotedField(std::u16string_view line, size_t& i) {
    TRecordField field{{}, i + 1, true};
    for (++i; i < line.size();) {
        const size_t mark = std::min(line.find(u'"', i), line.size());
        field.text.append(line.substr(i, mark - i));
        i = mark;
        if (i == line.size()) break;
        if (i + 1 < line.size() && line[i + 1] == u'"') {
            field.text.push_back(u'"');
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    return field;
}

// The fields of a comma-separated line of optionally quoted fields.
std::vector<TRecordField> SplitCommaText(std::u16string_view line) {
    std::vector<TRecordField> fields;
    size_t i = 0;
    SkipBlanks(line, i);
    // A NUL outside a quoted field ends the fields: it ends an unquoted
    // field and is no blank to skip, so the text stops there.
    while (i < line.size() && line[i] != u'\0') {
        if (line[i] == u'"') {
            fields.push_back(ReadQuotedField(line, i));
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != u',' && !IsBlankOrNul(line[i])) ++i;
            fields.push_back({std::u16string(line.substr(start, i - start)), start, false});
        }
        SkipBlanks(line, i);
        if (i < line.size() && line[i] == u',') {
            ++i;
            SkipBlanks(line, i);
        }
    }
    return fields;
}

}  // namespace

std::u16string PatternToRegex(std::u16string_view field) {
    std::u16string result(field);
    // A field holds few of the marks; one that lacks a mark is not copied for it.
    for (const auto& [from, to] : conversion::kPatternSubstitutions)
        if (result.find(from) != std::u16string::npos) result = ReplaceAll(result, from, to);
    return result;
}

std::vector<TRecordField> RecordFields(std::u16string_view line) {
    // Only an empty line or one that starts with a quotation mark is read as
    // a record.
    if (!line.empty() && line.front() != u'"') return {};
    std::vector<TRecordField> fields = SplitCommaText(line);
    if (fields.size() != 2 && fields.size() != 3) fields.clear();
    return fields;
}

bool BracesUnbalanced(std::u16string_view line) {
    long balance = 0;
    for (char16_t c : line) balance += (c == u'{') - (c == u'}');
    return balance != 0;
}

}  // namespace orbel

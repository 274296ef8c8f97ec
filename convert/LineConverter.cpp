#include "LineConverter.h"

#include <vector>

#include "CodePage932.h"
#include "Fold.h"
#include "TextReplace.h"

namespace orbel {

namespace {

struct TReplacement {
    std::u16string_view pattern;
    std::u16string_view replacement;
};

// Tags whose spelling changed, applied in this order through folded copies.
constexpr TReplacement kTagReplacements[] = {
    {u"{\u2026}", u"{...}"},     {u"{SSound:", u"{SoundS:"},  {u"{$", u"{$:"},
    {u"{RandomB", u"{RandomB:"}, {u"{RandomV", u"{RandomV:"},
};

struct TNotice {
    std::u16string_view foldedPattern;
    std::u16string_view note;
};

// Tags withdrawn or changed in meaning; looked for in the folded line as it came in.
constexpr TNotice kNotices[] = {
    {u"{AUTOSTUDY", u"廃止されたタグ{AutoStudy}"},
    {u"{TOPIC", u"廃止されたタグ{Topic}"},
    {u"{LIKE", u"仕様が変更されたタグ{Like}"},
};

constexpr std::u16string_view kBraceNote = u"{} の数が合っていません";

// Old wildcard notation to regular expressions, applied in this order.
constexpr TReplacement kPatternSubstitutions[] = {
    {u"\\", u"\\\\"}, {u"?", u"."},    {u"[.]", u"\\?"}, {u"[？]", u"\\?"}, {u"[.？]", u"\\?"},
    {u"(", u"\\("},   {u"（", u"\\("}, {u")", u"\\)"},   {u"）", u"\\)"},   {u"+", u"\\+"},
    {u"＋", u"\\+"},  {u"*", u".*"},   {u"[!", u"[^"},
};

bool IsBlank(char16_t c) {
    return c >= 0x01 && c <= 0x20;
}

void SkipBlanks(std::u16string_view line, size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
}

// A quoted field from the opening mark at line[i]; a doubled mark inside
// stands for one, and a field without its closing mark runs to the end.
std::u16string ReadQuotedField(std::u16string_view line, size_t& i) {
    std::u16string field;
    for (++i; i < line.size(); ++i) {
        if (line[i] != u'"') {
            field.push_back(line[i]);
        } else if (i + 1 < line.size() && line[i + 1] == u'"') {
            field.push_back(u'"');
            ++i;
        } else {
            ++i;
            break;
        }
    }
    return field;
}

// The fields of a comma-separated line of optionally quoted fields.
std::vector<std::u16string> SplitCommaText(std::u16string_view line) {
    std::vector<std::u16string> fields;
    size_t i = 0;
    SkipBlanks(line, i);
    // A NUL outside a quoted field ends the fields: it ends an unquoted
    // field and is no blank to skip, so the text stops there.
    while (i < line.size() && line[i] != u'\0') {
        if (line[i] == u'"') {
            fields.push_back(ReadQuotedField(line, i));
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != u',' && line[i] > 0x20) ++i;
            fields.emplace_back(line.substr(start, i - start));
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
    for (const auto& [from, to] : kPatternSubstitutions) result = ReplaceAll(result, from, to);
    return result;
}

std::u16string ConvertRecordLine(std::u16string_view line) {
    if (!line.empty() && line.front() != u'"') return std::u16string(line);
    const std::vector<std::u16string> fields = SplitCommaText(line);
    if (fields.size() == 2) return u"\"" + PatternToRegex(fields[0]) + u"\",\"" + fields[1] + u"\"";
    if (fields.size() == 3)
        return u"\"" + PatternToRegex(fields[0]) + u"\",\"" + PatternToRegex(fields[1]) + u"\",\"" + fields[2] + u"\"";
    return std::u16string(line);
}

bool BracesUnbalanced(std::u16string_view line) {
    long balance = 0;
    for (char16_t c : line) balance += (c == u'{') - (c == u'}');
    return balance != 0;
}

TConvertedLine ConvertLine(std::string_view line) {
    std::u16string text = Cp932ToUnicode(line);
    const std::u16string folded = Fold(text);
    std::u16string warnings;
    // Every tag replacement and notice starts with a brace, which folds to "{".
    if (folded.find(u'{') != std::u16string::npos) {
        for (const auto& [pattern, replacement] : kTagReplacements) text = FoldReplaceAll(text, pattern, replacement);
        for (const auto& [pattern, note] : kNotices)
            if (folded.find(pattern) != std::u16string::npos) warnings.append(u"\r\n").append(note);
    }
    text = ConvertRecordLine(text);
    if (BracesUnbalanced(text)) warnings.append(u"\r\n").append(kBraceNote);
    return {UnicodeToCp932(text), UnicodeToCp932(warnings)};
}

}  // namespace orbel

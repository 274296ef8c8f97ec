#include "convert/LineConverter.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "convert/ConversionTables.h"
#include "core/Fold.h"
#include "text/Blanks.h"
#include "text/ByteSearch.h"
#include "text/CodePage932.h"

namespace orbel {

namespace {

using namespace conversion;

// What the scan for tags must do with a character.
enum class TKind : uint8_t {
    Plain,       // copied as it is
    OpenBrace,   // "{" or a character that folds to it: tags may start here
    CloseBrace,  // "}", counted for the brace note
    Lead,        // the first byte of a double-byte code, if a code follows
    Recode,      // a code that encoding writes as other bytes (the table's duplicates)
    Wildcard,    // a mark that a pattern field rewrites: \ ? ( ) + * [ and the full-width ( ) +
    Lone,        // of a lead byte and the byte after it: they are no code, the lead byte stands alone
};

// Facts about every code, made once from the code page conversion itself so
// that the bytes are judged exactly as decoding and encoding judge them.
struct TCodeTables {
    std::array<TKind, 256> single{};
    // What a byte standing alone decodes to, folded; and a double code, by
    // lead * 256 + trail (0 where the pair is no code): what the tags are
    // compared by.
    std::array<char16_t, 256> singleFolded{};
    std::vector<char16_t> doubleFolded;
    std::vector<TKind> doubleKind;
    // By a byte * 256 + the byte after it (0 at the end): the kind of the
    // character the byte starts, with kTwoBytes set when it takes both.
    std::vector<uint8_t> step;
    std::unordered_map<uint16_t, std::string> recoded;  // single byte or double code -> its encoding
    uint16_t wideQuestionMark = 0, wideOpenParen = 0, wideCloseParen = 0, widePlus = 0;
};

uint16_t DoubleCode(unsigned char lead, unsigned char trail) {
    return static_cast<uint16_t>(lead << 8 | trail);
}

uint16_t CodeOf(char16_t unit) {
    const TAnsiText text = UnicodeToCp932(std::u16string(1, unit));
    return DoubleCode(static_cast<unsigned char>(text.Bytes()[0]), static_cast<unsigned char>(text.Bytes()[1]));
}

TKind KindOf(char16_t unit, std::string_view bytes, std::string& encoded) {
    encoded = UnicodeToCp932(std::u16string(1, unit)).Bytes();
    if (FoldTable(unit) == u'{') return TKind::OpenBrace;
    if (unit == u'}') return TKind::CloseBrace;
    if (std::u16string_view(u"\\?()+*[（）＋").find(unit) != std::u16string_view::npos) return TKind::Wildcard;
    return encoded == bytes ? TKind::Plain : TKind::Recode;
}

constexpr uint8_t kTwoBytes = 0x80;

void MakeStepTable(TCodeTables& t) {
    t.step.resize(0x10000);
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned next = 0; next < 256; ++next) {
            const TKind pair = t.doubleKind[DoubleCode(b, next)];
            if (t.single[b] != TKind::Lead)
                t.step[DoubleCode(b, next)] = static_cast<uint8_t>(t.single[b]);
            else if (pair == TKind::Lone)
                t.step[DoubleCode(b, next)] = static_cast<uint8_t>(TKind::Plain);  // a lone lead byte stays
            else
                t.step[DoubleCode(b, next)] = static_cast<uint8_t>(pair) | kTwoBytes;
        }
    }
}

TCodeTables MakeCodeTables() {
    TCodeTables t;
    t.doubleFolded.assign(0x10000, 0);
    t.doubleKind.assign(0x10000, TKind::Lone);
    std::string encoded;
    for (unsigned b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const char16_t single = Cp932ToUnicode(TAnsiView::FromBytes(byte))[0];
        t.singleFolded[b] = FoldTable(single);
        t.single[b] = IsCp932LeadByte(b) ? TKind::Lead : KindOf(single, byte, encoded);
        if (t.single[b] == TKind::Recode) t.recoded[b] = encoded;
        if (!IsCp932LeadByte(b)) continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string pair = {static_cast<char>(b), static_cast<char>(trail)};
            const std::u16string unit = Cp932ToUnicode(TAnsiView::FromBytes(pair));
            if (unit.size() != 1) continue;  // not a code: the lead byte stands alone
            const uint16_t code = DoubleCode(b, trail);
            t.doubleFolded[code] = FoldTable(unit[0]);
            t.doubleKind[code] = KindOf(unit[0], pair, encoded);
            if (t.doubleKind[code] == TKind::Recode) t.recoded[code] = encoded;
        }
    }
    MakeStepTable(t);
    t.wideQuestionMark = CodeOf(u'？');
    t.wideOpenParen = CodeOf(u'（');
    t.wideCloseParen = CodeOf(u'）');
    t.widePlus = CodeOf(u'＋');
    return t;
}

const TCodeTables& Tables() {
    static const TCodeTables tables = MakeCodeTables();
    return tables;
}

// A tag replacement ready for bytes: the folded pattern to compare, the
// encoded replacement and what it adds to the brace balance.
struct TByteTag {
    std::u16string foldedPattern;
    std::string replacement;
    long braceBalance;
};

long BraceBalanceOfAscii(std::string_view text) {
    return static_cast<long>(std::ranges::count(text, '{')) - static_cast<long>(std::ranges::count(text, '}'));
}

const std::vector<TByteTag>& ByteTags() {
    static const std::vector<TByteTag> tags = [] {
        std::vector<TByteTag> made;
        for (const auto& [pattern, replacement] : kTagReplacements) {
            std::string encoded(UnicodeToCp932(replacement).Bytes());
            const long balance = BraceBalanceOfAscii(encoded);
            made.push_back({Fold(pattern), std::move(encoded), balance});
        }
        return made;
    }();
    return tags;
}

const std::vector<std::string>& EncodedNotes() {
    static const std::vector<std::string> notes = [] {
        std::vector<std::string> encoded;
        for (const TNotice& notice : kNotices)
            encoded.emplace_back(UnicodeToCp932(u"\r\n" + std::u16string(notice.note)).Bytes());
        encoded.emplace_back(UnicodeToCp932(u"\r\n" + std::u16string(kBraceNote)).Bytes());
        return encoded;
    }();
    return notes;
}

// The byte length of the character at text[i], stepping as decoding does: a
// lead byte takes the next byte only when the pair is a code.
size_t CharLength(const TCodeTables& t, std::string_view text, size_t i) {
    const unsigned next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    return t.step[DoubleCode(static_cast<unsigned char>(text[i]), next)] & kTwoBytes ? 2 : 1;
}

uint16_t CodeAt(std::string_view text, size_t i) {
    return DoubleCode(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]));
}

char16_t FoldedUnitAt(const TCodeTables& t, std::string_view text, size_t i, size_t& length) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {  // ASCII, as most of a tag is: never a lead byte
        length = 1;
        return t.singleFolded[c];
    }
    length = CharLength(t, text, i);
    return length == 2 ? t.doubleFolded[CodeAt(text, i)] : t.singleFolded[static_cast<unsigned char>(text[i])];
}

constexpr size_t LongestPattern() {
    size_t longest = 0;
    for (const TNotice& notice : kNotices) longest = std::max(longest, notice.foldedPattern.size());
    for (const TReplacement& tag : kTagReplacements) longest = std::max(longest, tag.pattern.size());
    return longest;
}

constexpr size_t kLongestPattern = LongestPattern();

// The folded characters from a brace on, decoded as the comparisons ask
// for them and at most as many as the longest pattern: most braces open a
// tag that no pattern names, which the second character already shows.
class TFoldedPrefix {
public:
    TFoldedPrefix(std::string_view text, size_t i) : text_(text), start_(i), next_(i) {}

    // Whether the prefix begins with `folded`; if so, `length` is the byte
    // length of the characters it takes.
    bool StartsWith(std::u16string_view folded, size_t& length) {
        for (size_t k = 0; k < folded.size(); ++k)
            if (Unit(k) != folded[k]) return false;
        length = ends_[folded.size() - 1];
        return true;
    }

    // The folded character k places on; 0, which no pattern holds, past
    // the text's end or the longest pattern.
    char16_t Unit(size_t k) {
        while (count_ <= k && DecodeNext()) {
        }
        return k < count_ ? units_[k] : u'\0';
    }

private:
    bool DecodeNext() {
        if (count_ == kLongestPattern || next_ == text_.size()) return false;
        size_t step = 0;
        units_[count_] = FoldedUnitAt(*tables_, text_, next_, step);
        next_ += step;
        ends_[count_++] = next_ - start_;
        return true;
    }

    const TCodeTables* tables_ = &Tables();
    std::string_view text_;
    size_t start_;
    size_t next_;
    std::array<char16_t, kLongestPattern> units_{};
    std::array<size_t, kLongestPattern> ends_{};
    size_t count_ = 0;
};

struct TTagScan {
    long braceBalance = 0;
    unsigned notices = 0;  // bit k: notice k applies
};

// At a brace: the notices that start here, then the tag that starts here
// replaced. The tags all start with a brace and differ in what follows, so
// at most one starts at a brace and none can start inside a replacement or
// span one: replacing them all in one pass equals replacing each in turn.
size_t ReplaceTagAt(std::string_view line, size_t i, size_t length, std::string& out, TTagScan& scan) {
    TFoldedPrefix prefix(line, i);
    // The character after the brace tells most patterns apart: only those
    // it starts are compared further.
    const char16_t second = prefix.Unit(1);
    size_t matched = 0;
    for (size_t k = 0; k < std::size(kNotices); ++k) {
        const std::u16string_view folded = kNotices[k].foldedPattern;
        if (folded[1] == second && prefix.StartsWith(folded, matched)) scan.notices |= 1u << k;
    }
    for (const TByteTag& tag : ByteTags()) {
        if (tag.foldedPattern[1] == second && prefix.StartsWith(tag.foldedPattern, matched)) {
            out += tag.replacement;
            scan.braceBalance += tag.braceBalance;
            return i + matched;
        }
    }
    if (line[i] == '{') ++scan.braceBalance;  // the full-width brace is not counted
    out.append(line, i, length);
    return i + length;
}

std::string_view Recoded(std::string_view character) {
    const uint16_t code = character.size() == 2 ? CodeAt(character, 0) : static_cast<unsigned char>(character[0]);
    return Tables().recoded.at(code);
}

void SkipBlanks(std::string_view line, size_t& i) {
    while (i < line.size() && IsBlank(line[i])) ++i;
}

// The bytes of the quotation mark, the comma, the blanks and NUL are never
// part of a double-byte code, so the fields split on the bytes alone.
void ReadQuotedField(std::string_view line, size_t& i, std::string& field) {
    for (++i; i < line.size();) {
        const size_t mark = std::min(line.find('"', i), line.size());
        field.append(line, i, mark - i);
        i = mark;
        if (i == line.size()) break;
        if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
        } else {
            ++i;
            break;
        }
    }
}

// The fields of a comma-text line as RecordFields (ConversionRules.h) splits them; the
// count stops at four, since only records of two or three are rebuilt.
// `end` is where the fields end: the line's end or a NUL outside quotes.
size_t SplitRecordFields(std::string_view line, std::array<std::string, 3>& fields, size_t& end) {
    size_t count = 0;
    size_t i = 0;
    SkipBlanks(line, i);
    while (i < line.size() && line[i] != '\0') {
        if (count == fields.size()) return count + 1;
        std::string& field = fields[count++];
        field.clear();
        if (line[i] == '"') {
            ReadQuotedField(line, i, field);
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ',' && !IsBlankOrNul(line[i])) ++i;
            field.assign(line, start, i - start);
        }
        SkipBlanks(line, i);
        if (i < line.size() && line[i] == ',') {
            ++i;
            SkipBlanks(line, i);
        }
    }
    end = i;
    return count;
}

bool IsWideQuestionMarkAt(std::string_view field, size_t i) {
    return i < field.size() && CharLength(Tables(), field, i) == 2 && CodeAt(field, i) == Tables().wideQuestionMark;
}

// A question mark in square brackets at field[i]: "[" then "?" (or a "."),
// a full-width question mark or both in that order, then "]". Returns its
// byte length, or 0.
size_t BracketedQuestionMarkAt(std::string_view field, size_t i) {
    size_t k = i + 1;
    if (k < field.size() && (field[k] == '?' || field[k] == '.')) ++k;
    if (IsWideQuestionMarkAt(field, k)) k += 2;
    if (k == i + 1 || k >= field.size() || field[k] != ']') return 0;
    return k + 1 - i;
}

// The wildcard substitutions at one mark. Each mark a substitution looks for
// is one character, or a "[" form whose parts no earlier substitution
// inserts except "." for "?", which the "[" forms accept; so the marks are
// found where they stand and replaced as the ordered substitutions would.
size_t ReplaceWildcardAt(std::string_view field, size_t i, size_t length, std::string& out) {
    const TCodeTables& t = Tables();
    if (length == 2) {
        const uint16_t code = CodeAt(field, i);
        out += code == t.wideOpenParen ? "\\(" : code == t.wideCloseParen ? "\\)" : "\\+";
        return i + 2;
    }
    switch (field[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '?':
            out += '.';
            break;
        case '(':
            out += "\\(";
            break;
        case ')':
            out += "\\)";
            break;
        case '+':
            out += "\\+";
            break;
        case '*':
            out += ".*";
            break;
        default:  // "["
            if (const size_t bracketed = BracketedQuestionMarkAt(field, i)) {
                out += "\\?";
                return i + bracketed;
            }
            if (i + 1 < field.size() && field[i + 1] == '!') {
                out += "[^";
                return i + 2;
            }
            out += '[';
    }
    return i + 1;
}

// What a pass does with the wildcards: a pattern field's are rewritten,
// every other text keeps them.
enum class TWildcards { Keep, Rewrite };

// The bytes a pass must look at one by one: every byte from 0x80 on (lead
// bytes, half-width katakana, bytes that stand alone) and the ASCII braces.
// Every other byte is an ASCII character that decodes and encodes as
// itself and is no mark: the pass copies runs of them as they stand,
// found 16 bytes at a time (text/ByteSearch.h).
struct TTagBytes {
    static constexpr bool Has(unsigned char c) { return c >= 0x80 || c == '{' || c == '}'; }
#if defined(__SSE2__)
    // A byte's top bit is what the search reads, so the block itself
    // marks the bytes from 0x80 on.
    static byte_search::TBlock Has(byte_search::TBlock block) {
        using byte_search::Equal;
        return _mm_or_si128(block, _mm_or_si128(Equal(block, '{'), Equal(block, '}')));
    }
#endif
};

// In a pattern field, the ASCII wildcards too: \ ? ( ) + * [.
struct TPatternBytes {
    static constexpr std::array<bool, 256> kMarks = [] {
        std::array<bool, 256> marks{};
        for (unsigned c = 0; c < 256; ++c) marks[c] = TTagBytes::Has(static_cast<unsigned char>(c));
        for (const char c : std::string_view("\\?()+*[")) marks[static_cast<unsigned char>(c)] = true;
        return marks;
    }();
    static constexpr bool Has(unsigned char c) { return kMarks[c]; }
#if defined(__SSE2__)
    static byte_search::TBlock Has(byte_search::TBlock block) {
        using byte_search::Equal;
        const byte_search::TBlock marks =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(Equal(block, '\\'), Equal(block, '?')),
                                      _mm_or_si128(Equal(block, '('), Equal(block, ')'))),
                         _mm_or_si128(_mm_or_si128(Equal(block, '+'), Equal(block, '*')), Equal(block, '[')));
        return _mm_or_si128(TTagBytes::Has(block), marks);
    }
#endif
};

// A double-byte character that is copied as it stands, as most Japanese
// text is.
constexpr uint8_t kPlainPair = static_cast<uint8_t>(TKind::Plain) | kTwoBytes;

// Past the run of such characters from text[i] on: the common case of the
// pass in a tight loop of its own, one table look-up per character.
size_t SkipPlainPairs(const uint8_t* step, std::string_view text, size_t i) {
    const char* const bytes = text.data();
    while (i + 1 < text.size() && static_cast<unsigned char>(bytes[i]) >= 0x80 &&
           step[DoubleCode(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]))] ==
               kPlainPair)
        i += 2;
    return i;
}

// One pass over the bytes of `text`, character by character as decoding
// steps, onto `out`: the tags replaced and the notices and braces counted,
// duplicate codes written in their preferred form as encoding would, and the
// wildcards as `wildcards` says. Runs of plain characters are copied whole;
// runs of plain ASCII are skipped by the block search. The pass's state is
// in locals, so that the loop keeps it in registers.
template <class Marks>
void ConvertTextWith(std::string_view text, TWildcards wildcards, std::string& out, TTagScan& scan) {
    const uint8_t* const step = Tables().step.data();
    const char* const bytes = text.data();
    const size_t size = text.size();
    long braceBalance = scan.braceBalance;
    size_t copied = 0;
    size_t i = 0;
    while (i < size) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!Marks::Has(c)) {
            i = byte_search::FindFirst<Marks>(text, i);
            continue;
        }
        const unsigned next = i + 1 < size ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const uint8_t kindAndLength = step[DoubleCode(c, next)];
        const auto kind = static_cast<TKind>(kindAndLength & ~kTwoBytes);
        const size_t length = kindAndLength & kTwoBytes ? 2 : 1;
        if (kindAndLength == kPlainPair) {
            i = SkipPlainPairs(step, text, i + 2);
            continue;
        }
        if (kind == TKind::Plain || kind == TKind::CloseBrace ||
            (kind == TKind::Wildcard && wildcards == TWildcards::Keep)) {
            braceBalance -= kind == TKind::CloseBrace;
            i += length;
            continue;
        }
        out.append(bytes + copied, i - copied);
        if (kind == TKind::OpenBrace) {
            scan.braceBalance = braceBalance;
            i = ReplaceTagAt(text, i, length, out, scan);
            braceBalance = scan.braceBalance;
        } else if (kind == TKind::Wildcard) {
            i = ReplaceWildcardAt(text, i, length, out);
        } else {
            out += Recoded(text.substr(i, length));
            i += length;
        }
        copied = i;
    }
    out.append(bytes + copied, size - copied);
    scan.braceBalance = braceBalance;
}

void ConvertText(std::string_view text, TWildcards wildcards, std::string& out, TTagScan& scan) {
    if (wildcards == TWildcards::Keep)
        ConvertTextWith<TTagBytes>(text, wildcards, out, scan);
    else
        ConvertTextWith<TPatternBytes>(text, wildcards, out, scan);
}

// A record of two or three fields rebuilt with its pattern fields converted;
// false for any other line. The fields split on the bytes as they came in:
// no tag holds a quotation mark, comma, blank or NUL, so replacing the tags
// first would split them the same, and each field is converted in one pass.
bool ConvertRecordLine(std::string_view line, std::array<std::string, 3>& fields, std::string& out, TTagScan& scan) {
    size_t end = line.size();
    const size_t count = SplitRecordFields(line, fields, end);
    if (count != 2 && count != 3) return false;
    out.assign(1, '"');
    for (size_t k = 0; k < count; ++k) {
        ConvertText(fields[k], k + 1 < count ? TWildcards::Rewrite : TWildcards::Keep, out, scan);
        out += k + 1 < count ? "\",\"" : "\"";
    }
    // The notices look at the whole line, also past a NUL that ends the fields.
    TTagScan rest;
    std::string dropped;
    ConvertText(line.substr(end), TWildcards::Keep, dropped, rest);
    scan.notices |= rest.notices;
    return true;
}

std::string Warnings(const TTagScan& scan) {
    const auto& notes = EncodedNotes();
    std::string warnings;
    for (size_t k = 0; k < std::size(kNotices); ++k)
        if (scan.notices >> k & 1) warnings += notes[k];
    if (scan.braceBalance != 0) warnings += notes.back();
    return warnings;
}

}  // namespace

TConvertedLine TLineConverter::ConvertLine(TAnsiView text) {
    TConvertedLine result;
    ConvertLine(text, result);
    return result;
}

void TLineConverter::ConvertLine(TAnsiView text, TConvertedLine& result) {
    const std::string_view line = text.Bytes();
    std::string out = std::move(result.line).TakeBytes();
    out.clear();
    out.reserve(line.size() + 16);  // room for a few replacements without growing
    TTagScan scan;
    // Only an empty line or one that starts with a quotation mark can be a
    // record; the tags never change a line's first quotation mark.
    const bool mayBeRecord = line.empty() || line.front() == '"';
    if (!mayBeRecord || !ConvertRecordLine(line, fields_, out, scan)) {
        scan = {};
        out.clear();  // keeps its room
        ConvertText(line, TWildcards::Keep, out, scan);
    }
    result.line = TAnsiText::FromBytes(std::move(out));
    result.warnings = TAnsiText::FromBytes(Warnings(scan));
}

}  // namespace orbel

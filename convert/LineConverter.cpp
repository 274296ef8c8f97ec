#include "convert/LineConverter.h"

#include <algorithm>
#include <bit>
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
    // (lead - 0x80) * 256 + trail (0 where the pair is no code), every lead
    // byte being 0x81 or more: what the tags are compared by.
    std::array<char16_t, 256> singleFolded{};
    std::vector<char16_t> doubleFolded;
    static constexpr uint16_t kFirstDoubleCode = 0x8000;
    // By a byte * 256 + the byte after it (0 at the end): the kind of the
    // character the byte starts, with kTwoBytes set when it takes both.
    std::vector<uint8_t> step;
    std::unordered_map<uint16_t, std::string> recoded;  // single byte or double code -> its encoding
    uint16_t wideQuestionMark = 0, wideOpenParen = 0, wideCloseParen = 0, widePlus = 0;
};

static_assert(
    [] {
        for (unsigned b = 0; b < TCodeTables::kFirstDoubleCode >> 8; ++b)
            if (IsCp932LeadByte(static_cast<unsigned char>(b))) return false;
        return true;
    }(),
    "every double code is kFirstDoubleCode or more");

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

// From the kind of every double code (Lone where the pair is no code).
void MakeStepTable(TCodeTables& t, const std::vector<TKind>& doubleKind) {
    t.step.resize(0x10000);
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned next = 0; next < 256; ++next) {
            const TKind pair = doubleKind[DoubleCode(b, next)];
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
    t.doubleFolded.assign(0x10000 - TCodeTables::kFirstDoubleCode, 0);
    // Only the step table keeps what it says.
    std::vector<TKind> doubleKind(0x10000, TKind::Lone);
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
            t.doubleFolded[code - TCodeTables::kFirstDoubleCode] = FoldTable(unit[0]);
            doubleKind[code] = KindOf(unit[0], pair, encoded);
            if (doubleKind[code] == TKind::Recode) t.recoded[code] = encoded;
        }
    }
    MakeStepTable(t, doubleKind);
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

long BraceBalanceOfAscii(std::string_view text) {
    return static_cast<long>(std::ranges::count(text, '{')) - static_cast<long>(std::ranges::count(text, '}'));
}

// A pattern that a brace may start, ready for bytes: its folded characters
// after the brace and, for a tag, the encoded replacement and what it adds
// to the brace balance.
struct TBracePattern {
    std::u16string foldedRest;
    std::string replacement;
    long braceBalance = 0;
};

constexpr size_t kNoticeCount = std::size(kNotices);
static_assert(kNoticeCount + std::size(kTagReplacements) <= 16, "each pattern has a bit of a 16-bit set");

// The patterns of the list whose folded characters after the brace begin
// with `second`: bit k for list[k].
unsigned PatternsStartedBy(const std::vector<TBracePattern>& list, char16_t second) {
    unsigned set = 0;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].foldedRest.front() == second) set |= 1u << k;
    return set;
}

// The notices, then the tags, in one list, and for each ASCII character
// the set of those it starts after a brace: most characters start none,
// and most tags begin with an ASCII character.
struct TBracePatterns {
    std::vector<TBracePattern> list;
    std::array<uint16_t, 0x80> byAsciiSecond{};

    unsigned StartedBy(char16_t second) const {
        return second < byAsciiSecond.size() ? byAsciiSecond[second] : PatternsStartedBy(list, second);
    }
};

TBracePatterns MakeBracePatterns() {
    TBracePatterns made;
    for (const TNotice& notice : kNotices) made.list.push_back({std::u16string(notice.foldedPattern.substr(1)), {}, 0});
    for (const auto& [pattern, replacement] : kTagReplacements) {
        std::string encoded(UnicodeToCp932(replacement).Bytes());
        const long balance = BraceBalanceOfAscii(encoded);
        made.list.push_back({Fold(pattern).substr(1), std::move(encoded), balance});
    }
    for (size_t c = 0; c < made.byAsciiSecond.size(); ++c)
        made.byAsciiSecond[c] = static_cast<uint16_t>(PatternsStartedBy(made.list, static_cast<char16_t>(c)));
    return made;
}

const TBracePatterns& BracePatterns() {
    static const TBracePatterns patterns = MakeBracePatterns();
    return patterns;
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
    return length == 2 ? t.doubleFolded[CodeAt(text, i) - TCodeTables::kFirstDoubleCode]
                       : t.singleFolded[static_cast<unsigned char>(text[i])];
}

// Whether the folded characters of the text from `i` on begin with
// `folded`; if so, `length` is the byte length of those characters. Most
// of a tag is ASCII, which one look-up folds.
bool StartsWithFolded(const TCodeTables& t, std::string_view text, size_t i, std::u16string_view folded,
                      size_t& length) {
    size_t at = i;
    for (const char16_t unit : folded) {
        if (at == text.size()) return false;
        size_t step = 1;
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c < 0x80 ? t.singleFolded[c] : FoldedUnitAt(t, text, at, step)) != unit) return false;
        at += step;
    }
    length = at - i;
    return true;
}

struct TTagScan {
    long braceBalance = 0;
    unsigned notices = 0;  // bit k: notice k applies
};

// At a brace: the notices that start here, noted, then the tag that starts
// here, if any, and where it ends. The tags all start with a brace and
// differ in what follows, so at most one starts at a brace and none can
// start inside a replacement or span one: replacing them all in one pass
// equals replacing each in turn.
const TBracePattern* TagAt(std::string_view line, size_t i, size_t length, unsigned& notices, size_t& end) {
    const TCodeTables& t = Tables();
    const TBracePatterns& patterns = BracePatterns();
    const size_t after = i + length;
    size_t secondLength = 0;
    // The character after the brace tells most patterns apart: only those
    // it starts are compared, in list order.
    unsigned left = after < line.size() ? patterns.StartedBy(FoldedUnitAt(t, line, after, secondLength)) : 0;
    for (size_t matched = 0; left != 0; left &= left - 1) {
        const auto k = static_cast<size_t>(std::countr_zero(left));
        const TBracePattern& pattern = patterns.list[k];
        if (!StartsWithFolded(t, line, after, pattern.foldedRest, matched)) continue;
        if (k < kNoticeCount) {
            notices |= 1u << k;
            continue;
        }
        end = after + matched;
        return &pattern;
    }
    return nullptr;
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
// A quoted field from its opening mark at line[i]: a stretch of the line,
// or, when it holds a doubled mark, the copy `unescaped` made of it with
// each doubled mark one.
std::string_view ReadQuotedField(std::string_view line, size_t& i, std::string& unescaped) {
    const size_t start = i + 1;
    size_t end = start;
    bool copied = false;
    for (i = start; i < line.size();) {
        const size_t mark = std::min(line.find('"', i), line.size());
        if (copied) unescaped.append(line, i, mark - i);
        end = i = mark;
        if (i == line.size()) break;
        if (i + 1 < line.size() && line[i + 1] == '"') {
            if (!copied) unescaped.assign(line, start, mark - start);
            copied = true;
            unescaped += '"';
            i += 2;
        } else {
            ++i;
            break;
        }
    }
    return copied ? std::string_view(unescaped) : line.substr(start, end - start);
}

// The fields of a comma-text line as RecordFields (ConversionRules.h) splits them; the
// count stops at four, since only records of two or three are rebuilt.
// `end` is where the fields end: the line's end or a NUL outside quotes.
// Each field is a stretch of the line or of its copy in `unescaped`.
size_t SplitRecordFields(std::string_view line, std::array<std::string_view, 3>& fields,
                         std::array<std::string, 3>& unescaped, size_t& end) {
    size_t count = 0;
    size_t i = 0;
    SkipBlanks(line, i);
    while (i < line.size() && line[i] != '\0') {
        if (count == fields.size()) return count + 1;
        std::string_view& field = fields[count];
        if (line[i] == '"') {
            field = ReadQuotedField(line, i, unescaped[count]);
        } else {
            const size_t start = i;
            while (i < line.size() && line[i] != ',' && !IsBlankOrNul(line[i])) ++i;
            field = line.substr(start, i - start);
        }
        ++count;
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

// The characters a pass must look at, found 16 bytes at a time
// (text/ByteSearch.h): the ASCII braces; every character of the rows that
// hold the table's duplicate codes, which encoding rewrites; and the
// full-width brace, by its two bytes. Every other character is copied as it
// stands, which a test holds for every pair of bytes. A byte found may be
// the second byte of a character: the pass then steps to the character
// that holds it (CharacterHolding).
constexpr unsigned char kWideLead = 0x81;  // the lead byte of the full-width marks
constexpr unsigned char kWideOpenBraceTrail = 0x6F;
constexpr unsigned char kWideOpenParenTrail = 0x69;
constexpr unsigned char kWideCloseParenTrail = 0x6A;
constexpr unsigned char kWidePlusTrail = 0x7B;
constexpr std::array<unsigned char, 4> kDuplicateRows = {0x87, 0xED, 0xEE, 0xFA};

struct TTagWork {
    static constexpr bool Has(unsigned char c, unsigned char next) {
        return c == '{' || c == '}' || std::ranges::find(kDuplicateRows, c) != kDuplicateRows.end() ||
               (c == kWideLead && next == kWideOpenBraceTrail);
    }
#if defined(__SSE2__)
    static byte_search::TBlock Has(byte_search::TBlock block, byte_search::TBlock next) {
        using byte_search::Equal;
        const auto row = [&block](unsigned char lead) { return Equal(block, static_cast<char>(lead)); };
        const byte_search::TBlock rows = _mm_or_si128(_mm_or_si128(row(kDuplicateRows[0]), row(kDuplicateRows[1])),
                                                      _mm_or_si128(row(kDuplicateRows[2]), row(kDuplicateRows[3])));
        const byte_search::TBlock wideBrace =
            _mm_and_si128(row(kWideLead), Equal(next, static_cast<char>(kWideOpenBraceTrail)));
        return _mm_or_si128(_mm_or_si128(Equal(block, '{'), Equal(block, '}')), _mm_or_si128(rows, wideBrace));
    }
#endif
};

// In a pattern field, the wildcards too: \ ? ( ) + * [ and the full-width
// ( ) +.
struct TPatternWork {
    static constexpr bool Has(unsigned char c, unsigned char next) {
        return TTagWork::Has(c, next) ||
               std::string_view("\\?()+*[").find(static_cast<char>(c)) != std::string_view::npos ||
               (c == kWideLead &&
                (next == kWideOpenParenTrail || next == kWideCloseParenTrail || next == kWidePlusTrail));
    }
#if defined(__SSE2__)
    static byte_search::TBlock Has(byte_search::TBlock block, byte_search::TBlock next) {
        using byte_search::Equal;
        const byte_search::TBlock marks =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(Equal(block, '\\'), Equal(block, '?')),
                                      _mm_or_si128(Equal(block, '('), Equal(block, ')'))),
                         _mm_or_si128(_mm_or_si128(Equal(block, '+'), Equal(block, '*')), Equal(block, '[')));
        const byte_search::TBlock wideTrails =
            _mm_or_si128(_mm_or_si128(Equal(next, static_cast<char>(kWideOpenParenTrail)),
                                      Equal(next, static_cast<char>(kWideCloseParenTrail))),
                         Equal(next, static_cast<char>(kWidePlusTrail)));
        const byte_search::TBlock wide = _mm_and_si128(Equal(block, static_cast<char>(kWideLead)), wideTrails);
        return _mm_or_si128(TTagWork::Has(block, next), _mm_or_si128(marks, wide));
    }
#endif
};

// Where the character that holds text[found] starts, `from` being where one
// starts. A byte that is no lead byte ends a character, whatever it is, so
// the characters are stepped as decoding steps them only from after the
// last such byte before `found`: over the lead bytes just before it.
size_t CharacterHolding(const TCodeTables& t, std::string_view text, size_t from, size_t found) {
    size_t start = found;
    while (start > from && t.single[static_cast<unsigned char>(text[start - 1])] == TKind::Lead) --start;
    while (start < found) {
        const size_t length = CharLength(t, text, start);
        if (length > found - start) break;
        start += length;
    }
    return start;
}

// One pass over the bytes of `text`, character by character as decoding
// steps, onto `out`: the tags replaced and the notices and braces counted,
// duplicate codes written in their preferred form as encoding would, and the
// wildcards as `wildcards` says. The characters `Work` does not take are
// copied in runs as they stand. The pass's state is in locals, so that the
// loop keeps it in registers.
template <class Work>
void ConvertTextWith(std::string_view text, TWildcards wildcards, std::string& out, TTagScan& scan) {
    const TCodeTables& t = Tables();
    const uint8_t* const step = t.step.data();
    const char* const bytes = text.data();
    const size_t size = text.size();
    long braceBalance = scan.braceBalance;
    size_t copied = 0;
    size_t i = 0;
    byte_search::TPairSearch<Work> search(text);
    for (size_t found = 0; (found = search.Next(i)) < size;) {
        i = CharacterHolding(t, text, i, found);
        const unsigned next = i + 1 < size ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        const uint8_t kindAndLength = step[DoubleCode(static_cast<unsigned char>(bytes[i]), next)];
        const auto kind = static_cast<TKind>(kindAndLength & ~kTwoBytes);
        const size_t length = kindAndLength & kTwoBytes ? 2 : 1;
        if (kind == TKind::Plain || kind == TKind::CloseBrace ||
            (kind == TKind::Wildcard && wildcards == TWildcards::Keep)) {
            braceBalance -= kind == TKind::CloseBrace;
            i += length;
            continue;
        }
        size_t end = i + length;
        const TBracePattern* tag = nullptr;
        if (kind == TKind::OpenBrace && (tag = TagAt(text, i, length, scan.notices, end)) == nullptr) {
            braceBalance += bytes[i] == '{';  // the full-width brace is not counted
            i = end;
            continue;  // the brace stays in the run that is copied as it stands
        }
        out.append(bytes + copied, i - copied);
        if (tag != nullptr) {
            out += tag->replacement;
            braceBalance += tag->braceBalance;
            i = end;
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
        ConvertTextWith<TTagWork>(text, wildcards, out, scan);
    else
        ConvertTextWith<TPatternWork>(text, wildcards, out, scan);
}

// A record of two or three fields rebuilt with its pattern fields converted;
// false for any other line. The fields split on the bytes as they came in:
// no tag holds a quotation mark, comma, blank or NUL, so replacing the tags
// first would split them the same, and each field is converted in one pass.
bool ConvertRecordLine(std::string_view line, std::array<std::string, 3>& unescaped, std::string& out, TTagScan& scan) {
    size_t end = line.size();
    std::array<std::string_view, 3> fields;
    const size_t count = SplitRecordFields(line, fields, unescaped, end);
    if (count != 2 && count != 3) return false;
    out.assign(1, '"');
    for (size_t k = 0; k < count; ++k) {
        ConvertText(fields[k], k + 1 < count ? TWildcards::Rewrite : TWildcards::Keep, out, scan);
        out += k + 1 < count ? "\",\"" : "\"";
    }
    // The notices look at the whole line, also past a NUL that ends the fields.
    if (end < line.size()) {
        TTagScan rest;
        std::string dropped;
        ConvertText(line.substr(end), TWildcards::Keep, dropped, rest);
        scan.notices |= rest.notices;
    }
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
    if (!mayBeRecord || !ConvertRecordLine(line, unescaped_, out, scan)) {
        scan = {};
        out.clear();  // keeps its room
        ConvertText(line, TWildcards::Keep, out, scan);
    }
    result.line = TAnsiText::FromBytes(std::move(out));
    // Most lines have no note: their result's notes are only emptied.
    if (scan.notices == 0 && scan.braceBalance == 0)
        result.warnings.clear();
    else
        result.warnings = TAnsiText::FromBytes(Warnings(scan));
}

}  // namespace orbel

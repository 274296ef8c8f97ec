#include "check/LineCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>

#include "check/FindingKinds.h"
#include "check/LineRules.h"
#include "check/PatternCheck.h"
#include "convert/ConversionRules.h"
#include "core/LayoutScript.h"
#include "text/ByteSearch.h"
#include "text/CodePage932.h"

namespace orbel::check {

namespace {

// What a character means to the rules, a bit for each; most characters
// mean nothing to any of them, and the walk passes them by a look-up each.
enum TMark : std::uint8_t {
    kOpens = 1,
    kCloses = 2,
    kFoldsToBrace = 4,
    kDot = 8,
    kStray = 16,
    kControl = 32,
    kPatternCharacter = 64,
};

std::uint8_t MarkOf(char16_t c) {
    const bool pattern = IsPatternMark(c) || c == TwiceConvertedPatternSign();
    return static_cast<std::uint8_t>((c == u'{' ? kOpens : 0) | (c == u'}' ? kCloses : 0) |
                                     (FoldedUnits()[c] == u'{' ? kFoldsToBrace : 0) | (c == u'.' ? kDot : 0) |
                                     (IsStrayByte(c) ? kStray : 0) | (IsControlCharacter(c) ? kControl : 0) |
                                     (pattern ? kPatternCharacter : 0));
}

const std::array<std::uint8_t, 0x10000>& Marks() {
    static const auto marks = [] {
        auto made = std::make_unique<std::array<std::uint8_t, 0x10000>>();
        for (size_t code = 0; code < made->size(); ++code) (*made)[code] = MarkOf(static_cast<char16_t>(code));
        return made;
    }();
    return *marks;
}

// The rules in the order their findings take at one column.
enum class TRule : std::uint8_t { Braces, Tags, Patterns, RecordQuotes, GifNames, Bytes };

// The findings of one line as its walk meets the characters the rules look
// at, each at its index in the line's characters; ordered at the end.
class TLineFindings {
public:
    void Open(size_t at) {
        ++opening_;
        depth_.Open(at);
    }

    void Close(size_t at) {
        ++closing_;
        if (!depth_.Close() && !unopened_) unopened_ = at;
    }

    // `folded` the folded characters from the brace on, LongestTag() of
    // them where the line has them.
    void Tags(size_t at, std::u16string_view folded, std::uint32_t candidates) {
        InRule(TRule::Tags, [&] { AddTagFindings(result_, at, folded, candidates); });
    }

    void Gif(size_t at) {
        InRule(TRule::GifNames, [&] { AddGifFinding(result_, at); });
    }

    // The first of each only.
    void Stray(size_t at, char16_t c) {
        if (strayFound_) return;
        strayFound_ = true;
        InRule(TRule::Bytes, [&] { AddStrayByteFinding(result_, at, c); });
    }

    void Control(size_t at, char16_t c) {
        if (controlFound_) return;
        controlFound_ = true;
        InRule(TRule::Bytes, [&] { AddControlFinding(result_, at, c); });
    }

    // Each finding's rule, noted as the rule adds it.
    template <class Add>
    void InRule(TRule rule, Add add) {
        add();
        rules_.resize(result_.findings.size(), rule);
    }

    TLineCheck& Check() { return result_; }

    TLineCheck Finish(size_t characters) {
        Braces();
        Order();
        result_.characters = characters;
        return std::move(result_);
    }

private:
    // The count the converter notes (the numbers of "{" and "}" differ),
    // pointed at a brace that has no partner; with equal counts, a "{" that
    // the layout cannot close.
    void Braces() {
        const auto unclosed = depth_.Unclosed();
        if (opening_ == closing_) {
            if (unclosed) InRule(TRule::Braces, [&] { AddFinding(result_, *unclosed, kBraceUnclosed); });
            return;
        }
        // More "{" leave one open; more "}" have one that closes nothing.
        const size_t at = opening_ > closing_ ? *unclosed : *unopened_;
        InRule(TRule::Braces, [&] { AddFinding(result_, at, kBraceCount); });
    }

    // The findings by column and, at one column, by rule, each rule's in
    // the order it gave them.
    void Order() {
        std::vector<TLineFinding>& findings = result_.findings;
        if (findings.size() < 2) return;
        std::vector<size_t> order(findings.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::ranges::stable_sort(order, {}, [&](size_t k) { return std::pair(findings[k].column, rules_[k]); });
        std::vector<TLineFinding> ordered;
        ordered.reserve(findings.size());
        for (size_t k : order) ordered.push_back(std::move(findings[k]));
        findings = std::move(ordered);
    }

    TLineCheck result_;
    std::vector<TRule> rules_;
    size_t opening_ = 0;
    size_t closing_ = 0;
    TBraceDepth depth_;
    std::optional<size_t> unopened_;
    bool strayFound_ = false;
    bool controlFound_ = false;
};

// The line walked once for the rules of single characters (braces, tags,
// ".gif", stray bytes, control characters), noting whether a record's
// pattern fields can give anything; only then is the line read as a record.
class TLineWalk {
public:
    explicit TLineWalk(std::u16string_view text) : text_(text) {}

    TLineCheck Run() {
        // In locals, which the compiler keeps in registers across the calls.
        const std::uint8_t* const marks = Marks().data();
        const char16_t* const text = text_.data();
        const size_t size = text_.size();
        for (size_t i = 0; i < size; ++i)
            if (const std::uint8_t mark = marks[text[i]]; mark != 0) At(i, mark);
        const bool record = text_.empty() || text_.front() == u'"';
        if (record && patternCharacters_)
            found_.InRule(TRule::Patterns, [&] { AddPatternFindings(found_.Check(), text_); });
        if (record) found_.InRule(TRule::RecordQuotes, [&] { AddRecordQuoteFindings(found_.Check(), text_); });
        return found_.Finish(size);
    }

private:
    void At(size_t i, std::uint8_t mark) {
        if ((mark & kOpens) != 0) found_.Open(i);
        if ((mark & kCloses) != 0) found_.Close(i);
        if ((mark & kFoldsToBrace) != 0) Tags(i);
        if ((mark & kDot) != 0 && GifExtensionAt(text_, i)) found_.Gif(i);
        if ((mark & kStray) != 0) found_.Stray(i, text_[i]);
        if ((mark & kControl) != 0) found_.Control(i, text_[i]);
        patternCharacters_ = patternCharacters_ || (mark & kPatternCharacter) != 0;
    }

    // The tags looked for in the few characters from the brace, folded into
    // a buffer the thread keeps, so that a line is neither folded whole nor
    // copied for it.
    void Tags(size_t at) {
        const std::uint32_t candidates = TagCandidates(at + 1 < text_.size() ? FoldedUnits()[text_[at + 1]] : u'\0');
        if (candidates == 0) return;
        thread_local std::u16string window;
        window.assign(text_.substr(at, LongestTag()));
        const std::array<char16_t, 0x10000>& folded = FoldedUnits();
        for (char16_t& c : window) c = folded[c];
        found_.Tags(at, window, candidates);
    }

    std::u16string_view text_;
    TLineFindings found_;
    bool patternCharacters_ = false;
};

// ---- The same walk on code page 932 bytes.

constexpr std::uint8_t kTwoBytes = 0x80;

// Facts about every character as decoding reads it, by a byte * 256 + the
// byte after it * 256 (0 at the line's end), as one little-endian load of
// the two reads them (PairIndex): its marks (but that of pattern
// characters, which the record's fields are searched for themselves), with
// kTwoBytes set when it takes both bytes; and its character folded.
struct TByteTables {
    std::array<std::uint8_t, 0x10000> step{};
    std::array<char16_t, 0x10000> folded{};
    std::array<char16_t, 0x10000> decoded{};
    size_t longestTag = LongestTag();
};

const TByteTables& ByteTables() {
    static const auto tables = [] {
        auto made = std::make_unique<TByteTables>();
        for (unsigned b = 0; b < 256; ++b) {
            // Only a lead byte's character depends on the byte after it.
            const unsigned nexts = IsCp932LeadByte(static_cast<unsigned char>(b)) ? 256 : 1;
            for (unsigned next = 0; next < nexts; ++next) {
                const char pair[] = {static_cast<char>(b), static_cast<char>(next)};
                char16_t decoded[2];
                const bool two =
                    Cp932ToUnicodeAt(TAnsiView::FromBytes(std::string_view(pair, 2)), decoded) == decoded + 1;
                const auto kind =
                    static_cast<std::uint8_t>((MarkOf(decoded[0]) & ~kPatternCharacter) | (two ? kTwoBytes : 0));
                const unsigned last = nexts == 1 ? 255 : next;
                for (unsigned after = next; after <= last; ++after) {
                    const size_t code = b | after << 8;
                    made->step[code] = kind;
                    made->folded[code] = FoldedUnits()[decoded[0]];
                    made->decoded[code] = decoded[0];
                }
            }
        }
        return made;
    }();
    return *tables;
}

// The ASCII bytes that the walk must look at one by one, with every byte
// from 0x80 on; the others are characters no rule marks, passed over by the
// block search (text/ByteSearch.h).
struct TMarkedBytes {
    static constexpr std::array<bool, 256> kMarked = [] {
        std::array<bool, 256> marked{};
        for (unsigned c = 0; c < marked.size(); ++c)
            marked[c] = c >= 0x80 || c == '{' || c == '}' || c == '.' || c < 0x20 || c == 0x7F;
        return marked;
    }();
    static constexpr bool Has(unsigned char c) { return kMarked[c]; }
#if defined(__SSE2__)
    // A byte's top bit is what the search reads, so the block itself marks
    // the bytes from 0x80 on.
    static byte_search::TBlock Has(byte_search::TBlock block) {
        using byte_search::Equal;
        const byte_search::TBlock braces = _mm_or_si128(Equal(block, '{'), Equal(block, '}'));
        const byte_search::TBlock others = _mm_or_si128(Equal(block, '.'), Equal(block, 0x7F));
        return _mm_or_si128(_mm_or_si128(block, byte_search::AtMost(block, 0x1F)), _mm_or_si128(braces, others));
    }
#endif
};

// A double-byte character that no rule marks, as most Japanese text is.
constexpr std::uint8_t kPlainPair = kTwoBytes;

// The tables' index of the character at `at`, read with the byte after it.
inline unsigned PairIndex(const unsigned char* at) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint16_t pair;
        std::memcpy(&pair, at, sizeof pair);
        return pair;
    } else {
        return at[0] | static_cast<unsigned>(at[1]) << 8;
    }
}

// Past the run of plain double-byte characters from bytes[i] on, four at a
// time while they last, counting them into `pairs`; stops at the first
// other character or at `end`, where the line's last byte stands.
inline size_t SkipPlainPairs(const std::uint8_t* step, const unsigned char* bytes, size_t i, size_t end,
                             size_t& pairs) {
    for (; i + 7 < end; i += 8, pairs += 4) {
        const std::uint8_t a = step[PairIndex(bytes + i)];
        const std::uint8_t b = step[PairIndex(bytes + i + 2)];
        const std::uint8_t c = step[PairIndex(bytes + i + 4)];
        const std::uint8_t d = step[PairIndex(bytes + i + 6)];
        if ((a | b | c | d) != kPlainPair || (a & b & c & d) != kPlainPair) break;
    }
    for (; i < end && step[PairIndex(bytes + i)] == kPlainPair; i += 2) ++pairs;
    return i;
}

class TByteLineWalk {
public:
    explicit TByteLineWalk(std::string_view bytes) : bytes_(bytes), tables_(ByteTables()) {}

    TLineCheck Run() {
        const size_t size = bytes_.size();
        // The walk reads each character with the byte after it; the last
        // byte, which has none, is taken on its own.
        const size_t pairs = size == 0 ? 0 : Walk(size - 1);
        characters_ = size - pairs;
        Record();
        return found_.Finish(characters_);
    }

private:
    // The characters that start before `end`, and the last byte if one
    // starts there; returns how many took two bytes. Its state is in
    // locals, which the compiler keeps in registers across the calls.
    size_t Walk(size_t end) {
        const std::uint8_t* const step = tables_.step.data();
        const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data());
        size_t pairs = 0;  // the double-byte characters before i
        size_t i = 0;
        while (i < end) {
            const unsigned c = bytes[i];
            if (!TMarkedBytes::Has(static_cast<unsigned char>(c))) {
                i = byte_search::FindFirst<TMarkedBytes>(bytes_, i + 1);
                continue;
            }
            const std::uint8_t kind = step[PairIndex(bytes + i)];
            if (kind == kPlainPair) {
                i = SkipPlainPairs(step, bytes, i + 2, end, ++pairs);
                continue;
            }
            // Dots and closing braces, the most frequent marks, without a call.
            if (kind == kDot) {
                if (IsGifExtensionAt(bytes_, i)) found_.Gif(i - pairs);
            } else if (kind == kCloses) {
                found_.Close(i - pairs);
            } else if (kind != 0) {
                At(i, i - pairs, kind);
            }
            const unsigned two = kind >> 7;
            i += 1 + two;
            pairs += two;
        }
        if (i == end) {
            const std::uint8_t kind = step[bytes[i]];
            if (kind != 0) At(i, i - pairs, kind);
        }
        return pairs;
    }

    // The index of the character at bytes_[i] in the step and folded tables.
    size_t Code(size_t i) const {
        const auto b = static_cast<unsigned char>(bytes_[i]);
        const unsigned next = i + 1 < bytes_.size() ? static_cast<unsigned char>(bytes_[i + 1]) : 0;
        return b | next << 8;
    }

    size_t Length(size_t i) const { return (tables_.step[Code(i)] & kTwoBytes) != 0 ? 2 : 1; }

    char16_t Character(size_t i) const {
        char16_t decoded[2];
        Cp932ToUnicodeAt(TAnsiView::FromBytes(bytes_.substr(i, Length(i))), decoded);
        return decoded[0];
    }

    void At(size_t i, size_t at, std::uint8_t mark) {
        if ((mark & kOpens) != 0) found_.Open(at);
        if ((mark & kCloses) != 0) found_.Close(at);
        if ((mark & kFoldsToBrace) != 0) Tags(i, at);
        if ((mark & kDot) != 0 && IsGifExtensionAt(bytes_, i)) found_.Gif(at);
        if ((mark & kStray) != 0) found_.Stray(at, Character(i));
        if ((mark & kControl) != 0) found_.Control(at, Character(i));
    }

    // The folded characters from the brace, decoded only when a tag can
    // start with the one after it.
    void Tags(size_t i, size_t at) {
        const size_t after = i + Length(i);
        const std::uint32_t candidates = TagCandidates(after < bytes_.size() ? tables_.folded[Code(after)] : u'\0');
        if (candidates == 0) return;
        std::array<char16_t, 32> window;
        const size_t longest = std::min({tables_.longestTag, window.size(), bytes_.size() - i});
        const auto* const bytes = reinterpret_cast<const unsigned char*>(bytes_.data()) + i;
        const char16_t* const folded = tables_.folded.data();
        size_t count = 0;
        // Most of a tag is ASCII, each byte a character of its own: how many
        // lead the window is read 16 bytes at a time where the line has them.
        const size_t ascii = AsciiBytesAt(i);
        for (; count < std::min(longest, ascii); ++count) window[count] = folded[bytes[count]];
        while (count < longest && bytes[count] < 0x80) {
            window[count] = folded[bytes[count]];
            ++count;
        }
        for (size_t k = i + count; count < longest && k < bytes_.size(); ++count) {
            const size_t code = Code(k);
            window[count] = folded[code];
            k += (tables_.step[code] & kTwoBytes) != 0 ? 2 : 1;
        }
        found_.Tags(at, std::u16string_view(window.data(), count), candidates);
    }

    // How many ASCII bytes the 16 from bytes_[i] on start with, where the
    // line has 16; 0 otherwise.
    size_t AsciiBytesAt(size_t i) const {
#if defined(__SSE2__)
        if (i + byte_search::kBlockSize <= bytes_.size()) {
            const auto high = static_cast<unsigned>(_mm_movemask_epi8(byte_search::LoadBlock(bytes_.data() + i)));
            return static_cast<size_t>(std::countr_zero(high | 1u << byte_search::kBlockSize));
        }
#endif
        (void)i;
        return 0;
    }

    // The index in the characters of the byte at `i`, a character's first,
    // counted on from the last one asked for.
    size_t CharacterAt(size_t i) {
        if (i < countedBytes_) countedBytes_ = countedCharacters_ = 0;
        for (; countedBytes_ < i; ++countedCharacters_) countedBytes_ += Length(countedBytes_);
        return countedCharacters_;
    }

    // A few bytes decoded, as CodePage932 decodes them, by the tables.
    void Decode(std::string_view bytes, std::u16string& text) const {
        text.resize(bytes.size());
        size_t count = 0;
        for (size_t k = 0; k < bytes.size(); ++count) {
            const auto b = static_cast<unsigned char>(bytes[k]);
            if (b < 0x80) {  // ASCII decodes as itself
                text[count] = b;
                ++k;
                continue;
            }
            const unsigned next = k + 1 < bytes.size() ? static_cast<unsigned char>(bytes[k + 1]) : 0;
            const size_t code = b | next << 8;
            text[count] = tables_.decoded[code];
            k += (tables_.step[code] & kTwoBytes) != 0 ? 2 : 1;
        }
        text.resize(count);
    }

    // A record's pattern fields and quotation marks, read from the bytes;
    // only a pattern field is decoded, to be checked as characters.
    void Record() {
        if (!bytes_.empty() && bytes_.front() != '"') return;
        thread_local TByteRecord record;
        RecordFields(bytes_, record);
        thread_local std::u16string field;
        found_.InRule(TRule::Patterns, [&] {
            for (size_t k = 0; k + 1 < record.fields.size(); ++k) {
                const TBasicRecordField<char>& read = record.fields[k];
                Decode(read.text, field);
                AddPatternFieldFindings(found_.Check(), field, read.quoted, CharacterAt(read.start));
            }
        });
        if (const auto at = RecordQuoteMismatch(bytes_))
            found_.InRule(TRule::RecordQuotes, [&] { AddFinding(found_.Check(), CharacterAt(*at), kRecordQuote); });
    }

    std::string_view bytes_;
    const TByteTables& tables_;
    TLineFindings found_;
    size_t characters_ = 0;
    size_t countedBytes_ = 0;
    size_t countedCharacters_ = 0;
};

}  // namespace

TLineCheck CheckLine(std::u16string_view text) {
    return TLineWalk(text).Run();
}

TLineCheck CheckLine(TAnsiView bytes) {
    return TByteLineWalk(bytes.Bytes()).Run();
}

std::vector<TLineFinding> CheckDataLine(std::u16string_view text) {
    return CheckLine(text).findings;
}

bool IsTwiceConverted(const TLineFinding& finding) {
    return finding.kind == &kTwiceSpelling;
}

bool IsByteFinding(const TLineFinding& finding) {
    return finding.kind == &kNotCp932;
}

}  // namespace orbel::check

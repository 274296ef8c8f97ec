#include "check/LineRules.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "check/FindingKinds.h"
#include "check/PatternCheck.h"
#include "convert/ConversionRules.h"
#include "convert/ConversionTables.h"
#include "core/Fold.h"
#include "text/Blanks.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace orbel::check {

namespace {

using namespace conversion;

// A tag of the converter's table, folded: its 2.00 spelling, its 2.11 one,
// and what converting the 2.11 spelling again makes of it (empty when a
// second conversion leaves it alone); with the table's own replacement,
// which the converter writes over the 2.00 spelling's characters.
struct TTagSpellings {
    std::u16string oldFolded;
    std::u16string newFolded;
    std::u16string twiceFolded;
    std::string oldShown, newShown, twiceShown;
    size_t oldLength;
    std::string replacement;
};

const std::vector<TTagSpellings>& TagSpellings() {
    static const std::vector<TTagSpellings> tags = [] {
        std::vector<TTagSpellings> made;
        for (const auto& [pattern, replacement] : kTagReplacements) {
            const std::u16string twice = FoldReplaceAll(replacement, pattern, replacement);
            const bool changes = twice != replacement;
            made.push_back({Fold(pattern), Fold(replacement), changes ? Fold(twice) : std::u16string(),
                            Utf16ToUtf8(pattern), Utf16ToUtf8(replacement), changes ? Utf16ToUtf8(twice) : "",
                            pattern.size(), Utf16ToUtf8(replacement)});
        }
        return made;
    }();
    return tags;
}

// What a pattern that was converted twice starts with: the converted
// wildcard "*" converted again.
const std::u16string& TwiceConvertedWildcard() {
    static const std::u16string twice = PatternToRegex(PatternToRegex(u"*"));
    return twice;
}

unsigned StrayByteValue(char16_t c) {
    if (IsKeptByte(c)) return KeptByteValue(c);
    return static_cast<unsigned char>(UnicodeToCp932(std::u16string_view(&c, 1)).Bytes().front());
}

std::string Hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// Places in a field as places in the line: each quotation mark inside a
// quoted field stands doubled there. Asked in increasing order, so the
// marks are counted once.
class TFieldPlaces {
public:
    TFieldPlaces(std::u16string_view text, bool quoted, size_t start) : text_(text), quoted_(quoted), start_(start) {}
    size_t InLine(size_t at) {
        if (!quoted_) return start_ + at;
        for (; counted_ < at; ++counted_) marks_ += text_[counted_] == u'"';
        return start_ + at + marks_;
    }

private:
    std::u16string_view text_;
    bool quoted_;
    size_t start_;
    size_t counted_ = 0;
    size_t marks_ = 0;
};

// The mark that closes the quoted field opened at `open`: the next one
// that is not doubled; the line's size when there is none.
template <class Char>
size_t ClosingMark(std::basic_string_view<Char> line, size_t open) {
    for (size_t i = line.find(Char('"'), open + 1); i != line.npos; i = line.find(Char('"'), i + 2))
        if (i + 1 == line.size() || line[i + 1] != Char('"')) return i;
    return line.size();
}

// A quoted field that is not followed by a comma or the line's end (the
// lone mark inside a field that the 2.00 doubled form leaves once written
// back): its closing mark; one that is never closed: its opening mark.
template <class Char>
std::optional<size_t> FindRecordQuoteMismatch(std::basic_string_view<Char> line) {
    if (line.empty() || line.front() != Char('"')) return std::nullopt;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return std::nullopt;
        if (line[i] != Char('"')) {
            i = std::min(line.find(Char(','), i), line.size());
        } else {
            const size_t close = ClosingMark(line, i);
            if (close == line.size()) return i;
            for (i = close + 1; i < line.size() && IsBlank(line[i]);) ++i;
            if (i < line.size() && line[i] != Char(',')) return close;
        }
        ++i;
    }
    return std::nullopt;
}

}  // namespace

TLineFinding& AddFinding(TLineCheck& check, size_t index, const TFindingKind& kind, std::vector<std::string> values) {
    return check.findings.emplace_back(TLineFinding{index + 1, &kind, std::move(values), {}});
}

const std::array<char16_t, 0x10000>& FoldedUnits() {
    static const auto folded = [] {
        auto made = std::make_unique<std::array<char16_t, 0x10000>>();
        for (size_t code = 0; code < made->size(); ++code) (*made)[code] = FoldTable(static_cast<char16_t>(code));
        return made;
    }();
    return *folded;
}

size_t LongestTag() {
    static const size_t longest = [] {
        size_t most = 0;
        for (const TTagSpellings& tag : TagSpellings())
            most = std::max({most, tag.oldFolded.size(), tag.newFolded.size(), tag.twiceFolded.size()});
        for (const TNotice& notice : kNotices) most = std::max(most, notice.foldedPattern.size());
        return most;
    }();
    return longest;
}

namespace {

// The spellings looked for at a brace, in the order their findings take:
// the notices, the 2.00 spellings, then those only a second conversion
// writes (a tag that a second conversion leaves alone has none).
struct TTagEntry {
    enum class TKind : std::uint8_t { Notice, Old, Twice };
    std::u16string_view folded;
    TKind kind;
    size_t k;  // in kNotices or TagSpellings()
};

const std::vector<TTagEntry>& TagEntries() {
    static const std::vector<TTagEntry> entries = [] {
        std::vector<TTagEntry> made;
        for (size_t k = 0; k < std::size(kNotices); ++k)
            made.push_back({kNotices[k].foldedPattern, TTagEntry::TKind::Notice, k});
        const auto& tags = TagSpellings();
        for (size_t k = 0; k < tags.size(); ++k) made.push_back({tags[k].oldFolded, TTagEntry::TKind::Old, k});
        for (size_t k = 0; k < tags.size(); ++k)
            if (!tags[k].twiceFolded.empty()) made.push_back({tags[k].twiceFolded, TTagEntry::TKind::Twice, k});
        return made;
    }();
    return entries;
}

// By the folded character after a brace, the entries that can start there,
// a bit each: those whose second character it is, and a brace alone, which
// starts at any brace. Most braces open a tag that no entry names, which
// this one look-up tells.
class TTagCandidates {
public:
    TTagCandidates() {
        const std::vector<TTagEntry>& entries = TagEntries();
        if (entries.size() > 32) throw std::logic_error("more tag spellings than a candidate mask holds");
        for (size_t e = 0; e < entries.size(); ++e) {
            const std::uint32_t bit = std::uint32_t{1} << e;
            if (entries[e].folded.size() < 2) {
                any_ |= bit;
                continue;
            }
            const char16_t second = entries[e].folded[1];
            if (second < ascii_.size())
                ascii_[second] |= bit;
            else
                others_.emplace_back(second, bit);
        }
    }

    std::uint32_t For(char16_t second) const {
        if (second < ascii_.size()) return ascii_[second] | any_;
        std::uint32_t found = any_;
        for (const auto& [c, bit] : others_)
            if (c == second) found |= bit;
        return found;
    }

private:
    std::array<std::uint32_t, 0x80> ascii_{};
    std::vector<std::pair<char16_t, std::uint32_t>> others_;
    std::uint32_t any_ = 0;
};

const TTagCandidates& CandidateTable() {
    static const TTagCandidates candidates;
    return candidates;
}

}  // namespace

std::uint32_t TagCandidates(char16_t second) {
    static const TTagCandidates& candidates = CandidateTable();
    return candidates.For(second);
}

bool TagMayStartAt(std::u16string_view line, size_t at) {
    return TagCandidates(at + 1 < line.size() ? FoldedUnits()[line[at + 1]] : u'\0') != 0;
}

namespace {

// Whether the folded window starts with the spelling, compared from its
// end: spellings that share their start differ most often there.
bool StartsWith(std::u16string_view folded, std::u16string_view spelling) {
    if (folded.size() < spelling.size()) return false;
    for (size_t k = spelling.size(); k > 0; --k)
        if (folded[k - 1] != spelling[k - 1]) return false;
    return true;
}

// The notices' notes as findings show them.
const std::vector<std::string>& NoticeNotes() {
    static const std::vector<std::string> notes = [] {
        std::vector<std::string> made;
        for (const TNotice& notice : kNotices) made.push_back(Utf16ToUtf8(notice.note));
        return made;
    }();
    return notes;
}

}  // namespace

void AddTagFindings(TLineCheck& check, size_t at, std::u16string_view folded) {
    AddTagFindings(check, at, folded, TagCandidates(folded.size() >= 2 ? folded[1] : u'\0'));
}

void AddTagFindings(TLineCheck& check, size_t at, std::u16string_view folded, std::uint32_t candidates) {
    // Held here, so that each brace asks for the tables only once.
    static const std::vector<TTagEntry>& entries = TagEntries();
    static const std::vector<TTagSpellings>& tags = TagSpellings();
    for (std::uint32_t m = candidates; m != 0; m &= m - 1) {
        const TTagEntry& entry = entries[static_cast<size_t>(std::countr_zero(m))];
        if (!StartsWith(folded, entry.folded)) continue;
        const size_t k = entry.k;
        switch (entry.kind) {
            case TTagEntry::TKind::Notice:
                AddFinding(check, at, kNotices[k].withdrawn ? kTagWithdrawn : kTagChanged, {NoticeNotes()[k]});
                break;
            case TTagEntry::TKind::Old:
                // The 2.00 spelling's fix is what the converter writes over it.
                if (StartsWith(folded, tags[k].newFolded)) break;
                AddFinding(check, at, kOldSpelling, {tags[k].oldShown, tags[k].newShown})
                    .edits.push_back({at + 1, tags[k].oldLength, tags[k].replacement});
                break;
            case TTagEntry::TKind::Twice:
                AddFinding(check, at, kTwiceSpelling, {tags[k].twiceShown, tags[k].newShown});
                break;
        }
    }
}

// A trailing "\" can only be meant as a literal one, written "\\".
void AddPatternFieldFindings(TLineCheck& check, std::u16string_view text, bool quoted, size_t start) {
    check.twiceConvertedPattern = check.twiceConvertedPattern || text.starts_with(TwiceConvertedWildcard());
    TFieldPlaces places(text, quoted, start);
    for (const TPatternProblem& problem : CheckPattern(text)) {
        const size_t at = places.InLine(problem.at);
        TLineFinding& finding = AddFinding(check, at, *problem.kind, {Utf16ToUtf8(problem.what)});
        if (problem.kind == &kPatternBackslash) finding.edits.push_back({at + 1, 0, "\\"});
    }
}

void AddPatternFindings(TLineCheck& check, std::u16string_view line) {
    // Kept by the thread from line to line, so that a record line costs no
    // allocation for its fields.
    thread_local TRecord record;
    RecordFields(line, record);
    const std::vector<TRecordField>& fields = record.fields;
    for (size_t k = 0; k + 1 < fields.size(); ++k)
        AddPatternFieldFindings(check, fields[k].text, fields[k].quoted, fields[k].start);
}

std::optional<size_t> RecordQuoteMismatch(std::u16string_view line) {
    return FindRecordQuoteMismatch(line);
}

std::optional<size_t> RecordQuoteMismatch(std::string_view line) {
    return FindRecordQuoteMismatch(line);
}

void AddRecordQuoteFindings(TLineCheck& check, std::u16string_view line) {
    if (const auto at = RecordQuoteMismatch(line)) AddFinding(check, *at, kRecordQuote);
}

bool GifExtensionAt(std::u16string_view line, size_t dot) {
    return IsGifExtensionAt(line, dot);
}

void AddGifFinding(TLineCheck& check, size_t dot) {
    AddFinding(check, dot, kGifImage).edits.push_back({dot + 1, kBmpExtension.size(), std::string(kBmpExtension)});
}

// Microsoft's table gives a character to 0x80, 0xA0 and 0xFD..0xFF (U+0080
// and private-use characters), which no author means; the bytes with no
// character at all decode to lone surrogates.
bool IsStrayByte(char16_t c) {
    static const std::u16string stray = Cp932ToUnicode(TAnsiView::FromBytes("\x80\xA0\xFD\xFE\xFF"));
    static const auto [lowest, highest] = std::ranges::minmax(stray);
    return IsKeptByte(c) || (c >= lowest && c <= highest && stray.find(c) != std::u16string::npos);
}

void AddStrayByteFinding(TLineCheck& check, size_t at, char16_t c) {
    AddFinding(check, at, kNotCp932, {Hex(StrayByteValue(c))});
}

bool IsControlCharacter(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

void AddControlFinding(TLineCheck& check, size_t at, char16_t c) {
    AddFinding(check, at, kControlByte, {Hex(c)});
}

char16_t TwiceConvertedPatternSign() {
    return TwiceConvertedWildcard().back();
}

}  // namespace orbel::check

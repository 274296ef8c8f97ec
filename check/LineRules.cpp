#include "check/LineRules.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "check/FindingKinds.h"
#include "check/PatternCheck.h"
#include "convert/ConversionRules.h"
#include "convert/ConversionTables.h"
#include "convert/TagSearch.h"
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
    explicit TFieldPlaces(const TRecordField& field) : field_(field) {}
    size_t InLine(size_t at) {
        if (!field_.quoted) return field_.start + at;
        for (; counted_ < at; ++counted_) marks_ += field_.text[counted_] == u'"';
        return field_.start + at + marks_;
    }

private:
    const TRecordField& field_;
    size_t counted_ = 0;
    size_t marks_ = 0;
};

// The mark that closes the quoted field opened at `open`: the next one
// that is not doubled; the line's size when there is none.
size_t ClosingMark(std::u16string_view line, size_t open) {
    for (size_t i = open + 1; i < line.size(); ++i) {
        if (line[i] != u'"') continue;
        if (i + 1 < line.size() && line[i + 1] == u'"')
            ++i;
        else
            return i;
    }
    return line.size();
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

// The second characters of every spelling that gives a finding, and of
// every notice; nothing when one is a brace alone, which starts at any brace.
const std::u16string& TagSeconds() {
    static const std::u16string seconds = [] {
        std::vector<std::u16string_view> spellings;
        for (const TTagSpellings& tag : TagSpellings()) {
            spellings.push_back(tag.oldFolded);
            if (!tag.twiceFolded.empty()) spellings.push_back(tag.twiceFolded);
        }
        for (const TNotice& notice : kNotices) spellings.push_back(notice.foldedPattern);
        std::u16string made;
        for (const std::u16string_view spelling : spellings) {
            if (spelling.size() < 2) return std::u16string();
            made += spelling[1];
        }
        return made;
    }();
    return seconds;
}

bool TagMayStartAt(std::u16string_view line, size_t at) {
    const std::u16string& seconds = TagSeconds();
    if (seconds.empty()) return true;
    return at + 1 < line.size() && seconds.find(FoldedUnits()[line[at + 1]]) != std::u16string::npos;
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

void AddTagFindings(TLineCheck& check, size_t at, std::u16string_view folded) {
    ForEachTagAt(folded, kNotices, &TNotice::foldedPattern, [&](size_t k) {
        AddFinding(check, at, kNotices[k].withdrawn ? kTagWithdrawn : kTagChanged, {NoticeNotes()[k]});
    });
    const auto& tags = TagSpellings();
    // The 2.00 spelling's fix is what the converter writes over it.
    ForEachTagAt(folded, tags, &TTagSpellings::oldFolded, [&](size_t k) {
        if (folded.starts_with(tags[k].newFolded)) return;
        AddFinding(check, at, kOldSpelling, {tags[k].oldShown, tags[k].newShown})
            .edits.push_back({at + 1, tags[k].oldLength, tags[k].replacement});
    });
    // An empty spelling is a tag that a second conversion leaves alone.
    ForEachTagAt(folded, tags, &TTagSpellings::twiceFolded, [&](size_t k) {
        if (!tags[k].twiceFolded.empty()) AddFinding(check, at, kTwiceSpelling, {tags[k].twiceShown, tags[k].newShown});
    });
}

// A trailing "\" can only be meant as a literal one, written "\\".
void AddPatternFindings(TLineCheck& check, std::u16string_view line) {
    // Kept by the thread from line to line, so that a record line costs no
    // allocation for its fields.
    thread_local TRecord record;
    RecordFields(line, record);
    const std::vector<TRecordField>& fields = record.fields;
    for (size_t k = 0; k + 1 < fields.size(); ++k) {
        const TRecordField& field = fields[k];
        check.twiceConvertedPattern = check.twiceConvertedPattern || field.text.starts_with(TwiceConvertedWildcard());
        TFieldPlaces places(field);
        for (const TPatternProblem& problem : CheckPattern(field.text)) {
            const size_t at = places.InLine(problem.at);
            TLineFinding& finding = AddFinding(check, at, *problem.kind, {Utf16ToUtf8(problem.what)});
            if (problem.kind == &kPatternBackslash) finding.edits.push_back({at + 1, 0, "\\"});
        }
    }
}

// A line read as a record whose quotation marks do not pair: a quoted field
// that is not followed by a comma or the line's end (the lone mark inside a
// field that the 2.00 doubled form leaves once written back), or one that
// is never closed.
void AddRecordQuoteFindings(TLineCheck& check, std::u16string_view line) {
    if (line.empty() || line.front() != u'"') return;
    for (size_t i = 0; i < line.size();) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size()) return;
        if (line[i] != u'"') {
            i = std::min(line.find(u',', i), line.size());
        } else {
            const size_t close = ClosingMark(line, i);
            if (close == line.size()) {
                AddFinding(check, i, kRecordQuote);
                return;
            }
            for (i = close + 1; i < line.size() && IsBlank(line[i]);) ++i;
            if (i < line.size() && line[i] != u',') {
                AddFinding(check, close, kRecordQuote);
                return;
            }
        }
        ++i;
    }
}

bool GifExtensionAt(std::u16string_view line, size_t dot) {
    return dot + 4 <= line.size() && FindGifExtension(line.substr(dot, 4)) == 0;
}

void AddGifFinding(TLineCheck& check, size_t dot) {
    AddFinding(check, dot, kGifImage).edits.push_back({dot + 1, kBmpExtension.size(), std::string(kBmpExtension)});
}

// Microsoft's table gives a character to 0x80, 0xA0 and 0xFD..0xFF (U+0080
// and private-use characters), which no author means; the bytes with no
// character at all decode to lone surrogates.
bool IsStrayByte(char16_t c) {
    static const std::u16string stray = Cp932ToUnicode(TAnsiView::FromBytes("\x80\xA0\xFD\xFE\xFF"));
    return IsKeptByte(c) || stray.find(c) != std::u16string::npos;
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

#pragma once
// The rules of the line check, one finding kind at a time, shared by the
// check's one walk over a line (check/LineCheck) and by the plain reference
// it is held to, which applies them one after another.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/LineCheck.h"

namespace orbel::check {

TLineFinding& AddFinding(TLineCheck& check, size_t index, const TFindingKind& kind,
                         std::vector<std::string> values = {});

// FoldTable of every code unit, made once, so that the few characters
// folded at each brace are looked up without a call each.
const std::array<char16_t, 0x10000>& FoldedUnits();

// The most characters after a brace that any tag of the tables looks at.
size_t LongestTag();

// The findings of the tags at the brace at `at`, `folded` the folded line
// from that brace on, at least LongestTag() characters of it where the line
// has them.
void AddTagFindings(TLineCheck& check, size_t at, std::u16string_view folded);
// The same for the spellings `candidates` names (TagCandidates of the
// brace's next character).
void AddTagFindings(TLineCheck& check, size_t at, std::u16string_view folded, std::uint32_t candidates);

// The tag spellings that can start at a brace whose next character, folded,
// is `second` (U+0000 for none), a bit each; 0 when none can.
std::uint32_t TagCandidates(char16_t second);

// False when no tag of the tables can start at the brace at `at`: the
// character after it, folded, is no tag's second.
bool TagMayStartAt(std::u16string_view line, size_t at);

// The findings of a record's pattern fields, with columns inside the line,
// and whether one starts as a second conversion's does.
void AddPatternFindings(TLineCheck& check, std::u16string_view line);
// Those of one pattern field: its characters (a doubled mark of a quoted
// field as one), and the index in the line where they start.
void AddPatternFieldFindings(TLineCheck& check, std::u16string_view text, bool quoted, size_t start);

// The finding of a record whose quotation marks do not pair.
void AddRecordQuoteFindings(TLineCheck& check, std::u16string_view line);
// Where that finding stands, as an index of the characters or of the code
// page 932 bytes: the marks, commas and blanks it reads are never part of a
// double-byte code.
std::optional<size_t> RecordQuoteMismatch(std::u16string_view line);
std::optional<size_t> RecordQuoteMismatch(std::string_view line);

// A ".gif" at `dot` that the conversion would make ".bmp" (FindGifExtension).
bool GifExtensionAt(std::u16string_view line, size_t dot);
void AddGifFinding(TLineCheck& check, size_t dot);

// A byte that code page 932 gives a character no author means, or none.
bool IsStrayByte(char16_t c);
void AddStrayByteFinding(TLineCheck& check, size_t at, char16_t c);

// DEL, a tab or another character below 0x20.
bool IsControlCharacter(char16_t c);
void AddControlFinding(TLineCheck& check, size_t at, char16_t c);

// A pattern field that starts with what could only come of converting twice
// holds every character of it, so a line without this one has none.
char16_t TwiceConvertedPatternSign();

}  // namespace orbel::check

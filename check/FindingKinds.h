/*
 * Each kind of finding is defined once here, pairing a code that scripts match with a severity and
 * a sentence from CheckTexts.h. Being inline constexpr, each kind is a single object in the whole
 * program, so other code tells kinds apart by address, as IsTwiceConverted and IsByteFinding do.
 * The kinds are grouped by what they speak of: the control file, lines of data files, or whole
 * files.
 */
#pragma once
// Every kind of finding, with its stable code and severity.
#include "check/CheckTexts.h"
#include "check/Finding.h"

namespace orbel::check {

using enum TSeverity;

// The control file.
inline constexpr TFindingKind kControlValueMissing{"control-value-missing", Error, kControlValueMissingText};
inline constexpr TFindingKind kControlKeyUnknown{"control-key-unknown", Error, kControlKeyUnknownText};
inline constexpr TFindingKind kControlKeyRepeated{"control-key-repeated", Error, kControlKeyRepeatedText};
// Keys out of order are only a warning, unlike the other control-file kinds.
inline constexpr TFindingKind kControlKeyOrder{"control-key-order", Warning, kControlKeyOrderText};
inline constexpr TFindingKind kControlKeyMissing{"control-key-missing", Error, kControlKeyMissingText};
inline constexpr TFindingKind kControlVersion{"control-version", Error, kControlVersionText};
inline constexpr TFindingKind kControlTransparent{"control-transparent", Error, kControlTransparentText};
inline constexpr TFindingKind kFolderMissing{"folder-missing", Error, kFolderMissingText};
inline constexpr TFindingKind kDataFileMissing{"data-file-missing", Error, kDataFileMissingText};
inline constexpr TFindingKind kDataFileOutside{"data-file-outside", Warning, kDataFileOutsideText};
inline constexpr TFindingKind kNameCase{"name-case", Note, kNameCaseText};

// Lines of data files.
inline constexpr TFindingKind kBraceCount{"brace-count", Error, kBraceCountText};
// LineCheck reports this at a "{" the brace depth leaves open, and only when the line's counts of
// "{" and "}" are equal; unequal counts give brace-count instead.
inline constexpr TFindingKind kBraceUnclosed{"brace-unclosed", Error, kBraceUnclosedText};
inline constexpr TFindingKind kTagWithdrawn{"tag-withdrawn", Warning, kTagWithdrawnText};
inline constexpr TFindingKind kTagChanged{"tag-changed", Warning, kTagChangedText};
inline constexpr TFindingKind kOldSpelling{"old-spelling", Warning, kOldSpellingText};
// IsTwiceConverted compares a finding's kind with this object's address.
inline constexpr TFindingKind kTwiceSpelling{"twice-converted-spelling", Warning, kTwiceSpellingText};
inline constexpr TFindingKind kConvertedTwice{"converted-twice", Warning, kConvertedTwiceText};
inline constexpr TFindingKind kPatternBracket{"pattern-unclosed-bracket", Error, kPatternBracketText};
inline constexpr TFindingKind kPatternParen{"pattern-unclosed-paren", Error, kPatternParenText};
inline constexpr TFindingKind kPatternStrayParen{"pattern-stray-paren", Error, kPatternStrayParenText};
inline constexpr TFindingKind kPatternBackslash{"pattern-trailing-backslash", Error, kPatternBackslashText};
inline constexpr TFindingKind kPatternNothingToRepeat{"pattern-nothing-to-repeat", Error, kPatternNothingToRepeatText};
inline constexpr TFindingKind kPatternWildcard{"pattern-wildcard", Warning, kPatternWildcardText};
// Reported at the "." that starts a ".gif" extension in the line.
inline constexpr TFindingKind kGifImage{"gif-image", Note, kGifImageText};
// Reported at the column RecordQuoteMismatch gives, and only on lines read as records, which are
// empty or start with a quote.
inline constexpr TFindingKind kRecordQuote{"record-quote", Warning, kRecordQuoteText};
// IsByteFinding compares a finding's kind with this object's address.
inline constexpr TFindingKind kNotCp932{"not-cp932", Error, kNotCp932Text};
inline constexpr TFindingKind kControlByte{"control-byte", Error, kControlByteText};
inline constexpr TFindingKind kNulByte{"nul-byte", Error, kNulByteText};
inline constexpr TFindingKind kLineBreak{"line-break", Warning, kLineBreakText};
inline constexpr TFindingKind kByteOrderMark{"byte-order-mark", Warning, kByteOrderMarkText};
// Enciphered alone is a note, while a wrong key or a second encipherment is an error.
inline constexpr TFindingKind kEnciphered{"enciphered", Note, kEncipheredText};
inline constexpr TFindingKind kWrongKey{"wrong-key", Error, kWrongKeyText};
inline constexpr TFindingKind kEncipheredTwice{"enciphered-twice", Error, kEncipheredTwiceText};

// Whole files.
inline constexpr TFindingKind kWrongEncoding{"wrong-encoding", Error, kWrongEncodingText};

}  // namespace orbel::check

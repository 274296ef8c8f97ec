/*
 * Folds UTF-16 text one code unit at a time, so that letter case and width differences compare
 * equal, and replaces matches found in the folded copy within the original text.
 */
#include "core/Fold.h"

#include "core/TextReplace.h"

namespace orbel {

namespace {

// The full-width punctuation, in the order of its ASCII targets
// U+0021..U+002F, U+003A..U+0040, U+005B..U+0060, U+007B..U+007E.
constexpr char16_t kPunctuationSource[32] = {0xFF01, 0x201D, 0xFF03, 0xFF04, 0xFF05, 0xFF06, 0x2019, 0xFF08,
                                             0xFF09, 0xFF0A, 0xFF0B, 0xFF0C, 0xFF0D, 0xFF0E, 0xFF0F, 0xFF1A,
                                             0xFF1B, 0xFF1C, 0xFF1D, 0xFF1E, 0xFF1F, 0xFF20, 0xFF3B, 0xFFE5,
                                             0xFF3D, 0xFF3E, 0xFF3F, 0xFF40, 0xFF5B, 0xFF5C, 0xFF5D, 0xFFE3};
// Target k is the fold of source k, so both arrays must keep the same 32 entries in the same
// order.
constexpr char16_t kPunctuationTarget[32] = {u'!', u'"',  u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+',
                                             u',', u'-',  u'.', u'/', u':', u';', u'<',  u'=', u'>', u'?', u'@',
                                             u'[', u'\\', u']', u'^', u'_', u'`', u'{',  u'|', u'}', u'~'};

char16_t FoldPunctuation(char16_t c) {
    for (int k = 0; k < 32; ++k)
        if (kPunctuationSource[k] == c) return kPunctuationTarget[k];
    return c;
}

}  // namespace

char16_t FoldTable(char16_t c) {
    // ASCII lower-case letters go to upper case: 'b' (0x62) less 0x20 gives 'B'; other ASCII
    // stays.
    if (c < 0x80) return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c;
    if (c >= 0xFF10 && c <= 0xFF19) return u'0' + (c - 0xFF10);
    if (c >= 0xFF21 && c <= 0xFF3A) return u'A' + (c - 0xFF21);
    // Full-width lower-case letters fold to upper case as well: U+FF42 gives 'A' + 1, 'B'.
    if (c >= 0xFF41 && c <= 0xFF5A) return u'A' + (c - 0xFF41);
    if (c == 0x3000) return u' ';
    // Only these code units reach the table's linear search; any unit in this range that the table
    // lacks comes back unchanged.
    if (c == 0x2019 || c == 0x201D || (c >= 0xFF01 && c <= 0xFF5D) || c == 0xFFE3 || c == 0xFFE5)
        return FoldPunctuation(c);
    return c;
}

std::u16string Fold(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded) c = FoldTable(c);
    return folded;
}

std::u16string FoldReplaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement) {
    // The original text goes alongside its folded copy, so the matches found in the copy are
    // replaced in the original.
    return ReplaceMatches(text, Fold(text), Fold(pattern), replacement);
}

}  // namespace orbel

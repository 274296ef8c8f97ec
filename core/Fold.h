#pragma once
// Character folding: tags are recognised whatever their letter case and
// width by comparing folded copies, one UTF-16 code unit to one, so a position
// in the folded text is the same position in the original.
#include <string>
#include <string_view>

namespace orbel {

// The fold of one code unit: lower-case and full-width Latin letters and
// digits, the ideographic space and 32 punctuation marks to their ASCII form.
char16_t FoldTable(char16_t c);

std::u16string Fold(std::u16string_view text);

// Every leftmost, non-overlapping match of `pattern`, found by comparing
// folded copies, replaced by `replacement` (inserted as it is and never
// scanned again); text outside the matches keeps its characters. An empty
// pattern matches nothing.
std::u16string FoldReplaceAll(std::u16string_view text, std::u16string_view pattern, std::u16string_view replacement);

}  // namespace orbel

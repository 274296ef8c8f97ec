#include "reference/LineCheckReference.h"

#include <algorithm>

#include "check/FindingKinds.h"
#include "check/LineRules.h"
#include "convert/ConversionRules.h"
#include "core/Fold.h"
#include "core/LayoutScript.h"

namespace orbel {

namespace {

using namespace check;

// The count the converter notes, pointed at a brace that has no partner;
// with equal counts, a "{" that the layout cannot close.
void Braces(TLineCheck& check, std::u16string_view text) {
    const auto unclosed = UnclosedBrace(text);
    if (!BracesUnbalanced(text)) {
        if (unclosed) AddFinding(check, *unclosed, kBraceUnclosed);
        return;
    }
    const auto opening = std::ranges::count(text, u'{');
    const auto closing = std::ranges::count(text, u'}');
    size_t unopened = 0;
    for (size_t i = 0, depth = 0; i < text.size(); ++i) {
        if (text[i] == u'{') ++depth;
        if (text[i] != u'}') continue;
        if (depth == 0) {
            unopened = i;
            break;
        }
        --depth;
    }
    AddFinding(check, opening > closing ? *unclosed : unopened, kBraceCount);
}

// At each brace of the folded line, the tags that start there.
void Tags(TLineCheck& check, std::u16string_view text) {
    const std::u16string folded = Fold(text);
    for (size_t at = folded.find(u'{'); at != std::u16string::npos; at = folded.find(u'{', at + 1))
        AddTagFindings(check, at, std::u16string_view(folded).substr(at));
}

void GifNames(TLineCheck& check, std::u16string_view text) {
    for (size_t i = text.find(u'.'); i != std::u16string_view::npos; i = text.find(u'.', i + 1))
        if (GifExtensionAt(text, i)) AddGifFinding(check, i);
}

// The first stray byte and the first control character, one finding each.
void Bytes(TLineCheck& check, std::u16string_view text) {
    const auto stray = std::ranges::find_if(text, IsStrayByte);
    if (stray != text.end()) AddStrayByteFinding(check, static_cast<size_t>(stray - text.begin()), *stray);
    const auto control = std::ranges::find_if(text, IsControlCharacter);
    if (control != text.end()) AddControlFinding(check, static_cast<size_t>(control - text.begin()), *control);
}

}  // namespace

TLineCheck CheckLineReference(std::u16string_view text) {
    TLineCheck check;
    Braces(check, text);
    Tags(check, text);
    AddPatternFindings(check, text);
    AddRecordQuoteFindings(check, text);
    GifNames(check, text);
    Bytes(check, text);
    std::ranges::stable_sort(check.findings, {}, &TLineFinding::column);
    return check;
}

}  // namespace orbel

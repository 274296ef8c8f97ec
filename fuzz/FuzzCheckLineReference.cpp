// The program's CheckLine, which walks a line once, gives for any line the
// findings that CheckLineReference gives rule by rule: the same kinds at
// the same columns in the same order, with the same values and edits; on
// the line decoded and on its code page 932 bytes alike.
#include "check/LineCheck.h"
#include "fuzz/FuzzCheck.h"
#include "reference/LineCheckReference.h"
#include "text/CodePage932.h"

using namespace orbel;

namespace {

bool SameFinding(const check::TLineFinding& a, const check::TLineFinding& b) {
    return a.column == b.column && a.kind == b.kind && a.values == b.values && a.edits == b.edits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string line = Cp932ToUnicode(TAnsiView::FromBytes(fuzz::Bytes(data, size)));
    const check::TLineCheck expected = CheckLineReference(line);
    const std::string_view bytes = fuzz::Bytes(data, size);
    for (const check::TLineCheck& checked : {check::CheckLine(line), check::CheckLine(TAnsiView::FromBytes(bytes))}) {
        fuzz::Require(checked.twiceConvertedPattern == expected.twiceConvertedPattern,
                      "a second conversion's pattern is seen as CheckLineReference sees it");
        fuzz::Require(checked.characters == line.size(), "the line's length is counted in its characters");
        fuzz::Require(checked.findings.size() == expected.findings.size(), "as many findings as CheckLineReference's");
        for (size_t k = 0; k < expected.findings.size(); ++k)
            fuzz::Require(SameFinding(checked.findings[k], expected.findings[k]),
                          "each finding equals CheckLineReference's");
    }
    return 0;
}

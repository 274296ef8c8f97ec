// Code page 932 decoding and encoding give back what they were given.
//
// Microsoft's table has duplicate codes: rows 0x87, 0xED/0xEE and 0xFA-0xFC
// hold characters that also have another code, and encoding emits the
// preferred one. So bytes of a non-preferred duplicate come back as the
// preferred code, and the exact byte round trip is checked only for input
// without those lead bytes. The characters always come back; the one
// exception is an escaped lead byte just before a double-byte character,
// since a changed code behind it may pair with it on the next decoding.
#include <algorithm>

#include "fuzz/FuzzCheck.h"
#include "text/CodePage932.h"

using namespace orbel;

namespace {

bool IsDuplicateRow(unsigned char b) {
    return b == 0x87 || b == 0xED || b == 0xEE || (b >= 0xFA && b <= 0xFC);
}

bool IsEscapedLeadByte(char16_t u) {
    return u >= 0xDC80 && u <= 0xDCFF && IsCp932LeadByte(static_cast<unsigned char>(u - 0xDC00));
}

bool IsDoubleByteCharacter(char16_t u) {
    return u >= 0x80 && !(u >= 0xDC80 && u <= 0xDCFF) && !(u >= 0xFF61 && u <= 0xFF9F);
}

bool CodeBehindMayPair(std::u16string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i)
        if (IsEscapedLeadByte(text[i - 1]) && IsDoubleByteCharacter(text[i])) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::u16string text = Cp932ToUnicode(TAnsiView::FromBytes(bytes));
    fuzz::Require(!FindUnencodable(text), "every decoded unit encodes");
    const TAnsiText encoded = UnicodeToCp932(text);

    const bool duplicates =
        std::any_of(bytes.begin(), bytes.end(), [](char b) { return IsDuplicateRow(static_cast<unsigned char>(b)); });
    if (!duplicates) fuzz::Require(encoded.Bytes() == bytes, "encode(decode(x)) == x without duplicate-row lead bytes");
    if (!CodeBehindMayPair(text)) fuzz::Require(Cp932ToUnicode(encoded) == text, "decode(encode(t)) == t");
    return 0;
}

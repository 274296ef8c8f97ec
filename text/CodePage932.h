#pragma once
// Code page 932 (Microsoft's Shift_JIS) <-> UTF-16, by Microsoft's table.
//
// Decoding never fails and never loses a byte: a byte that does not start a
// valid code becomes the lone surrogate U+DC00 + byte (U+DC80..U+DCFF), and
// encoding turns such a surrogate back into its byte. So a byte string comes
// back unchanged after decode and encode, with one exception from the table
// itself: some characters have two codes (rows 0x87, 0xED/0xEE, 0xFA..0xFC),
// and encoding emits the preferred one, so such a code comes back as the
// other code of the same character.
#include <optional>
#include <string>
#include <string_view>

#include "text/AnsiText.h"

namespace orbel {

std::u16string Cp932ToUnicode(TAnsiView text);

// The same written at `out`, which has room for one code unit a byte;
// returns the end of what it wrote. For a caller that decodes into a buffer
// it keeps.
char16_t* Cp932ToUnicodeAt(TAnsiView text, char16_t* out);

// Throws EEncodingError for a character that code page 932 lacks.
TAnsiText UnicodeToCp932(std::u16string_view text);

// The text as the user reads it, in messages and the log.
std::string AnsiToUtf8(TAnsiView text);

// The index of the first code unit that code page 932 cannot represent, if any.
std::optional<size_t> FindUnencodable(std::u16string_view text);

// True for the bytes that start a double-byte code.
constexpr bool IsCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace orbel

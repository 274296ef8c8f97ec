#pragma once
// UTF-8 <-> UTF-16 conversion that never loses a byte: a byte that is not
// part of valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF and turns back
// into that byte, the same convention the code page 932 codec uses.
#include <string>
#include <string_view>

namespace orbel {

// A byte kept as a character, in the UTF-16 text of this convention and of
// code page 932's: a byte that starts no character (0x80..0xFF) is the lone
// surrogate U+DC00 + byte.
constexpr char16_t kKeptByteBase = 0xDC00;
constexpr char16_t KeptByteCharacter(unsigned char byte) {
    return static_cast<char16_t>(kKeptByteBase + byte);
}
constexpr bool IsKeptByte(char16_t c) {
    return c >= kKeptByteBase + 0x80 && c <= kKeptByteBase + 0xFF;
}
constexpr unsigned char KeptByteValue(char16_t c) {
    return static_cast<unsigned char>(c - kKeptByteBase);
}

std::u16string Utf8ToUtf16(std::string_view utf8);

// Lone surrogates U+DC80..U+DCFF become their byte; other lone surrogates
// become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The code point at text[i]: a surrogate pair gives one code point, a lone
// surrogate itself.
char32_t CodePointAt(std::u16string_view text, size_t i);

// "U+XXXX", as messages name a character.
std::string CodePointName(char32_t c);

}  // namespace orbel

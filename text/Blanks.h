#pragma once
// The two ranges of blank characters the text work uses, for code page 932
// bytes and for UTF-16 alike (both ranges lie below any lead byte).

namespace orbel {

// U+0001..U+0020: the space and the control characters before it, which
// the converter skips around a record's fields. NUL is not skipped there
// (though it ends an unquoted field, as every IsBlankOrNul character does).
constexpr bool IsBlank(char16_t c) {
    return c >= 0x01 && c <= 0x20;
}
constexpr bool IsBlank(char c) {
    return IsBlank(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// U+0000..U+0020: what trimming drops from the ends of a text (a
// personality's name, an opened group's content, the Analyzer memo).
constexpr bool IsBlankOrNul(char16_t c) {
    return c <= 0x20;
}
constexpr bool IsBlankOrNul(char c) {
    return IsBlankOrNul(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

}  // namespace orbel

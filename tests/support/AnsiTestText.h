#pragma once
// ANSI text in the tests: code page 932 bytes written as escapes, and how
// GoogleTest prints such text.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string_view>

#include "text/AnsiText.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace orbel {

// Found by GoogleTest's printer through argument-dependent look-up, so a
// failing comparison shows the bytes.
inline void PrintTo(TAnsiView text, std::ostream* out) {
    *out << testing::PrintToString(text.Bytes());
}
inline void PrintTo(const TAnsiText& text, std::ostream* out) {
    PrintTo(TAnsiView(text), out);
}

namespace test {

// "\x82\xA0"_cp932: the bytes as ANSI text, which a plain literal (UTF-8 in
// the source) cannot be.
constexpr TAnsiView operator""_cp932(const char* bytes, std::size_t size) {
    return TAnsiView::FromBytes({bytes, size});
}

// UTF-8 source text as ANSI text.
inline TAnsiText Ansi(std::string_view utf8) {
    return UnicodeToCp932(Utf8ToUtf16(utf8));
}

}  // namespace test
}  // namespace orbel

#include "text/CodePage932.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "text/Exception.h"
#include "text/Unicode.h"

namespace orbel {

namespace {

#include "text/cp932_table.inc"

bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

size_t LeadRow(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

char16_t DecodeDouble(unsigned char lead, unsigned char trail) {
    return kCp932Double[LeadRow(lead) * 189 + (trail - 0x40)];
}

// Unicode unit -> code (one byte below 0x100, else lead * 256 + trail), 0 where unmapped.
const std::array<uint16_t, 0x10000>& EncodeTable() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<uint16_t, 0x10000>>();
        t->fill(0);
        for (size_t i = 0; i < kCp932EncodeCount; ++i) (*t)[kCp932Encode[2 * i]] = kCp932Encode[2 * i + 1];
        return t;
    }();
    return *table;
}

bool IsEscapedByte(char16_t u) {
    return IsKeptByte(u);
}

// Writes the code of `u` at `out`, which has room for two bytes, and returns
// the end of what it wrote, or nullptr when code page 932 lacks it.
char* WriteCode(char* out, char16_t u, const std::array<uint16_t, 0x10000>& table) {
    if (u < 0x80) {
        *out = static_cast<char>(u);
        return out + 1;
    }
    if (IsEscapedByte(u)) {
        *out = static_cast<char>(KeptByteValue(u));
        return out + 1;
    }
    const uint16_t code = table[u];
    if (code == 0) return nullptr;
    if (code > 0xFF) *out++ = static_cast<char>(code >> 8);
    *out = static_cast<char>(code & 0xFF);
    return out + 1;
}

}  // namespace

// Both directions size the result for the longest outcome and write through
// a pointer, which keeps the per-character loop free of capacity checks.
std::u16string Cp932ToUnicode(TAnsiView text) {
    const std::string_view bytes = text.Bytes();
    std::u16string out(bytes.size(), u'\0');  // never more code units than bytes
    char16_t* o = out.data();
    const size_t n = bytes.size();
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *o++ = b;
            continue;
        }
        if (IsCp932LeadByte(b)) {
            if (i + 1 < n && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
                const char16_t u = DecodeDouble(b, static_cast<unsigned char>(bytes[i + 1]));
                if (u != 0) {
                    *o++ = u;
                    ++i;
                    continue;
                }
            }
            *o++ = KeptByteCharacter(b);
            continue;
        }
        const char16_t u = kCp932Single[b];
        *o++ = u != 0 ? u : KeptByteCharacter(b);
    }
    out.resize(o - out.data());
    return out;
}

std::optional<size_t> FindUnencodable(std::u16string_view text) {
    const auto& table = EncodeTable();
    char scratch[2];
    for (size_t i = 0; i < text.size(); ++i)
        if (!WriteCode(scratch, text[i], table)) return i;
    return std::nullopt;
}

TAnsiText UnicodeToCp932(std::u16string_view text) {
    const auto& table = EncodeTable();
    std::string out(text.size() * 2, '\0');  // at most two bytes a code unit
    char* o = out.data();
    for (size_t i = 0; i < text.size(); ++i) {
        o = WriteCode(o, text[i], table);
        if (!o) throw EEncodingError(CodePointAt(text, i));
    }
    out.resize(o - out.data());
    return TAnsiText::FromBytes(std::move(out));
}

std::string AnsiToUtf8(TAnsiView text) {
    return Utf16ToUtf8(Cp932ToUnicode(text));
}

}  // namespace orbel

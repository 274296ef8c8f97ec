#include "text/CodePage932.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "text/ByteSearch.h"
#include "text/Exception.h"
#include "text/Unicode.h"

namespace orbel {

namespace {

#include "text/cp932_table.inc"

constexpr size_t LeadRow(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

// Where each lead byte's row starts in the table of double-byte codes, -1
// for a byte that leads none: one look-up where the decoding of text tells
// a lead byte and finds its row.
constexpr std::array<int, 256> kRowStart = [] {
    std::array<int, 256> starts{};
    for (size_t b = 0; b < starts.size(); ++b)
        starts[b] = IsCp932LeadByte(static_cast<unsigned char>(b))
                        ? static_cast<int>(LeadRow(static_cast<unsigned char>(b)) * 189)
                        : -1;
    return starts;
}();

// The character of the lead byte whose row starts at `row` with the byte
// after it, 0 when they make none.
char16_t DecodeAfterLead(int row, unsigned char trail) {
    const unsigned column = trail - 0x40u;
    return column < 189 && trail != 0x7F ? kCp932Double[static_cast<size_t>(row) + column] : char16_t{0};
}

// The run of ASCII bytes from bytes[i] on, 16 at a time, each written as the
// code unit of its own value; returns where the run's last whole block ends.
// Most of a personality's bytes are ASCII, and this takes them without a
// test per byte.
size_t WidenAscii(std::string_view bytes, size_t i, char16_t*& o) {
#if defined(__SSE2__)
    using namespace byte_search;
    const __m128i zero = _mm_setzero_si128();
    for (; i + kBlockSize <= bytes.size(); i += kBlockSize) {
        const TBlock block = LoadBlock(bytes.data() + i);
        if (_mm_movemask_epi8(block) != 0) break;  // a byte of 0x80 or above
        const TBlock low = _mm_unpacklo_epi8(block, zero);
        const TBlock high = _mm_unpackhi_epi8(block, zero);
        std::memcpy(o, &low, sizeof low);
        std::memcpy(o + kBlockSize / 2, &high, sizeof high);
        o += kBlockSize;
    }
#else
    (void)bytes;
    (void)o;
#endif
    return i;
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
    std::u16string out(text.size(), u'\0');  // never more code units than bytes
    out.resize(Cp932ToUnicodeAt(text, out.data()) - out.data());
    return out;
}

char16_t* Cp932ToUnicodeAt(TAnsiView text, char16_t* o) {
    const std::string_view bytes = text.Bytes();
    const size_t n = bytes.size();
    for (size_t i = WidenAscii(bytes, 0, o); i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *o++ = b;
            // An ASCII byte is most often one of a run.
            if (i + 1 < n && static_cast<unsigned char>(bytes[i + 1]) < 0x80) i = WidenAscii(bytes, i + 1, o) - 1;
            continue;
        }
        if (const int row = kRowStart[b]; row >= 0) {
            if (i + 1 < n) {
                const char16_t u = DecodeAfterLead(row, static_cast<unsigned char>(bytes[i + 1]));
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
    return o;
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

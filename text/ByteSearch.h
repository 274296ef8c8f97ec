#pragma once
// The search for the first byte of a small set in a byte text: the line
// ends, the control bytes, the bytes a converter must look at. On x86-64
// it takes 16 bytes at a time with SSE2, which every x86-64 processor has,
// so nothing is chosen at run time; elsewhere it takes a byte at a time.
// Each set is a test on one byte and, with SSE2, the same test on 16; the
// plain test is what the tests hold the 16-byte one to.
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orbel::byte_search {

#if defined(__SSE2__)
using TBlock = __m128i;
inline constexpr std::size_t kBlockSize = sizeof(TBlock);

// The 16 bytes from `bytes` on: memcpy says the load may stand anywhere,
// and the compiler makes it one unaligned load.
inline TBlock LoadBlock(const char* bytes) {
    TBlock block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

inline TBlock Equal(TBlock block, char c) {
    return _mm_cmpeq_epi8(block, _mm_set1_epi8(c));
}

// Bytes of value `limit` or below, unsigned.
inline TBlock AtMost(TBlock block, unsigned char limit) {
    return _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(static_cast<char>(limit))), block);
}
#endif

// CR, LF and NUL: the bytes that end a line.
struct TLineEndBytes {
    static constexpr bool Has(unsigned char c) { return c == '\r' || c == '\n' || c == '\0'; }
#if defined(__SSE2__)
    static TBlock Has(TBlock block) {
        return _mm_or_si128(_mm_or_si128(Equal(block, '\r'), Equal(block, '\n')), Equal(block, '\0'));
    }
#endif
};

// The bytes below 32: NUL, tab, the line breaks, escape.
struct TControlBytes {
    static constexpr bool Has(unsigned char c) { return c < 32; }
#if defined(__SSE2__)
    static TBlock Has(TBlock block) {
        return AtMost(block, 31);
    }
#endif
};

// Where the first byte of `Bytes` stands in `text` from `from` on; the
// text's size when there is none.
template <class Bytes>
std::size_t FindFirst(std::string_view text, std::size_t from) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    for (; i + kBlockSize <= size; i += kBlockSize) {
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(Bytes::Has(LoadBlock(data + i))));
        if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    for (; i < size; ++i)
        if (Bytes::Has(static_cast<unsigned char>(data[i]))) return i;
    return size;
}

}  // namespace orbel::byte_search

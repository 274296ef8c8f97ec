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

// The bytes that `Bytes` takes together with the byte after it (0 after the
// text's last byte), for the sets that are byte pairs as well as single
// bytes, found one after another: Next(from) is the first from `from` on,
// or the text's size. The block last searched is kept, so that a caller
// that stops at each byte found and goes on a few bytes further reads no
// block twice. The last bytes, less than a block with the byte after it,
// are searched in a copy padded with zeros.
template <class Bytes>
class TPairSearch {
public:
    explicit TPairSearch(std::string_view text) : text_(text) {}

    std::size_t Next(std::size_t from) {
        const std::size_t size = text_.size();
        for (std::size_t i = from; i < size; i = end_) {
            if (i < start_ || i >= end_) Search(i);
            const unsigned found = found_ >> (i - start_);
            if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found));
        }
        return size;
    }

private:
    // The block from `at` on.
    void Search(std::size_t at) {
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        start_ = at;
#if defined(__SSE2__)
        if (at + kBlockSize < size) {
            end_ = at + kBlockSize;
            found_ =
                static_cast<unsigned>(_mm_movemask_epi8(Bytes::Has(LoadBlock(data + at), LoadBlock(data + at + 1))));
            return;
        }
        char padded[kBlockSize + 1] = {};
        std::memcpy(padded, data + at, size - at);
        end_ = size;
        found_ = static_cast<unsigned>(_mm_movemask_epi8(Bytes::Has(LoadBlock(padded), LoadBlock(padded + 1)))) &
                 ((1u << (size - at)) - 1);
#else
        end_ = at + 1;
        const unsigned next = at + 1 < size ? static_cast<unsigned char>(data[at + 1]) : 0;
        found_ = Bytes::Has(static_cast<unsigned char>(data[at]), static_cast<unsigned char>(next)) ? 1 : 0;
#endif
    }

    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;  // the block searched is text_[start_, end_)
    unsigned found_ = 0;   // bit k: the set takes text_[start_ + k]
};

}  // namespace orbel::byte_search

#include "core/Crypt.h"

#include <cstring>

#include "core/OrbelConfig.h"
#include "text/ByteSearch.h"

namespace orbel {

namespace {

constexpr int kFirstByte = 32;
constexpr int kLastByte = 255;
constexpr int kAlphabetSize = kLastByte - kFirstByte + 1;
constexpr int kShiftModulus = 20;
// The bytes the transform takes at once where the processor allows.
constexpr size_t kBlockBytes = 16;

}  // namespace

void TCrypt::SetKey(TAnsiView key) {
    keyLength_ = static_cast<std::int32_t>(key.size());
    shifts_.clear();
    shifts_.reserve(key.size());
    for (const char c : key.Bytes()) shifts_.push_back(static_cast<unsigned char>(c) % kShiftModulus);
    // The shifts round the key, long enough that a block of bytes starting
    // at any key byte finds its shifts one after another.
    shiftRun_.clear();
    if (!shifts_.empty())
        for (size_t i = 0; i < shifts_.size() + kBlockBytes; ++i) shiftRun_.push_back(shifts_[i % shifts_.size()]);
    for (int shift = 0; shift < kShiftModulus; ++shift)
        for (int c = 0; c < 256; ++c)
            byShift_[shift][c] = TransformChar(static_cast<unsigned char>(c), static_cast<std::uint8_t>(shift));
    keyText_ = key;
}

unsigned char TCrypt::TransformChar(unsigned char c, std::uint8_t shift) const {
    if (mode_ == TCryptMode::Encipher) {
        const int v = c + shift;
        return static_cast<unsigned char>(v > kLastByte ? v - kAlphabetSize : v);
    }
    const int v = c - shift;
    return static_cast<unsigned char>(v < kFirstByte ? v + kAlphabetSize : v);
}

TAnsiText TCrypt::TransformText(TAnsiView line) const {
    TAnsiText result(line);
    TransformText(result.MutableBytes());
    return result;
}

#if defined(__SSE2__)
namespace {

using byte_search::TBlock;

// The transform of 16 bytes at once, as TransformChar does each. Enciphering
// adds with wrap-around at 256 and adds 32 more where the sum passed 255,
// which is v - 224; deciphering subtracts and takes 32 more where the
// difference fell below 32, which is v + 224.
TBlock TransformBlock(TCryptMode mode, TBlock bytes, TBlock shifts) {
    const TBlock alphabetGap = _mm_set1_epi8(static_cast<char>(kFirstByte));
    if (mode == TCryptMode::Encipher) {
        const TBlock sum = _mm_add_epi8(bytes, shifts);
        const TBlock stayed = _mm_cmpeq_epi8(sum, _mm_adds_epu8(bytes, shifts));
        return _mm_add_epi8(sum, _mm_andnot_si128(stayed, alphabetGap));
    }
    // Below 32 after the shift: the byte is at most the shift + 31.
    const TBlock limit = _mm_add_epi8(shifts, _mm_set1_epi8(static_cast<char>(kFirstByte - 1)));
    const TBlock wraps = _mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes);
    return _mm_sub_epi8(_mm_sub_epi8(bytes, shifts), _mm_and_si128(wraps, alphabetGap));
}

}  // namespace
#endif

void TCrypt::TransformText(std::span<char> line) const {
    size_t keyAt = 0;
    (void)TransformPiece(std::string_view(line.data(), line.size()), line.data(), keyAt);
}

bool TCrypt::TransformPiece(std::string_view from, char* to, size_t& keyAt) const {
    const size_t keySize = shifts_.size();
    if (keySize == 0) {
        std::memmove(to, from.data(), from.size());
        return byte_search::FindFirst<byte_search::TControlBytes>(from, 0) == from.size();
    }
    // Held in locals: a store through a char may alias any member, which
    // would make the compiler read them again for every byte.
    const std::uint8_t* const shifts = shifts_.data();
    const TByteTable* const tables = byShift_.data();
    size_t i = 0;
    size_t j = keyAt;
    bool belowCircle = false;
#if defined(__SSE2__)
    const std::uint8_t* const shiftRun = shiftRun_.data();
    // How far a block moves the key on, less than the key: one subtraction
    // at most brings j back within it, where a division would take longer
    // than the block's transform.
    const size_t blockStep = kBlockBytes % keySize;
    TBlock below = _mm_setzero_si128();
    for (; i + kBlockBytes <= from.size(); i += kBlockBytes) {
        const TBlock bytes = byte_search::LoadBlock(from.data() + i);
        below = _mm_or_si128(below, byte_search::TControlBytes::Has(bytes));
        TBlock shiftBlock;
        std::memcpy(&shiftBlock, shiftRun + j, sizeof shiftBlock);
        const TBlock block = TransformBlock(mode_, bytes, shiftBlock);
        std::memcpy(to + i, &block, sizeof block);
        j += blockStep;
        if (j >= keySize) j -= keySize;
    }
    belowCircle = _mm_movemask_epi8(below) != 0;
#endif
    for (; i < from.size(); ++i) {
        const auto c = static_cast<unsigned char>(from[i]);
        belowCircle = belowCircle || c < kFirstByte;
        to[i] = static_cast<char>(tables[shifts[j]][c]);
        if (++j == keySize) j = 0;
    }
    keyAt = j;
    return !belowCircle;
}

TAnsiText TCrypt::HeaderLine() const {
    // The header carries the user key enciphered under the header key.
    TCrypt header(TCryptMode::Encipher);
    header.SetKey(kHeaderKey);
    return kCryptHeaderMark + header.TransformText(keyText_);
}

}  // namespace orbel

#include "core/Crypt.h"

#include "core/OrbelConfig.h"

namespace orbel {

namespace {

constexpr int kFirstByte = 32;
constexpr int kLastByte = 255;
constexpr int kAlphabetSize = kLastByte - kFirstByte + 1;
constexpr int kShiftModulus = 20;

}  // namespace

void TCrypt::SetKey(TAnsiView key) {
    keyLength_ = static_cast<std::int32_t>(key.size());
    shifts_.clear();
    shifts_.reserve(key.size());
    for (const char c : key.Bytes()) shifts_.push_back(static_cast<unsigned char>(c) % kShiftModulus);
    for (int shift = 0; shift < kShiftModulus; ++shift)
        for (int c = 0; c < 256; ++c)
            byShift_[shift][c] = TransformChar(static_cast<unsigned char>(c), static_cast<std::uint8_t>(shift));
    keyText_ = key;
}

unsigned char TCrypt::TransformChar(unsigned char c, std::uint8_t shift) const {
    if (mode_ == CryptMode::Encipher) {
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

void TCrypt::TransformText(std::span<char> line) const {
    if (keyLength_ == 0) return;
    // Held in locals: a store through a char may alias any member, which
    // would make the compiler read them again for every byte.
    const std::uint8_t* const shifts = shifts_.data();
    const size_t keySize = shifts_.size();
    const TByteTable* const tables = byShift_.data();
    size_t j = 0;
    for (char& c : line) {
        c = static_cast<char>(tables[shifts[j]][static_cast<unsigned char>(c)]);
        if (++j == keySize) j = 0;
    }
}

TAnsiText TCrypt::HeaderLine() const {
    // The header carries the user key enciphered under the header key.
    TCrypt header(CryptMode::Encipher);
    header.SetKey(kHeaderKey);
    return kCryptHeaderMark + header.TransformText(keyText_);
}

}  // namespace orbel

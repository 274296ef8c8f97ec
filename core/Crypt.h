#pragma once
// The line cipher: every byte of a line moves around the circle of the 224
// byte values 32..255 by a shift taken from the user key. An enciphered file
// starts with a header line, "encrypted" followed by the user key enciphered
// under the header key, so that readers of such files can recognise it.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/AnsiText.h"

namespace orbel {

enum class TCryptMode : std::uint8_t { Encipher = 0, Decipher = 1 };

// What starts the header line of an enciphered file.
inline constexpr TAnsiView kCryptHeaderMark = "encrypted";

class TCrypt {
public:
    explicit TCrypt(TCryptMode mode) : mode_(mode) {}

    TCryptMode Mode() const { return mode_; }

    // Each byte of the key gives one shift, its value modulo 20.
    void SetKey(TAnsiView key);
    TAnsiView KeyText() const { return keyText_; }

    // Moves the byte forward (enciphering) or back (deciphering) by the
    // shift. Bytes 32..255 stay within 32..255.
    unsigned char TransformChar(unsigned char c, std::uint8_t shift) const;

    // Each line starts again at the first key byte, so equal lines give equal
    // results. An empty key leaves the line as it is.
    TAnsiText TransformText(TAnsiView line) const;

    // The same on the line's bytes where they stand. Its tests hold it, and
    // TransformPiece, to ProcessListReference, which states the whole list's
    // rule byte by byte with TransformChar.
    void TransformText(std::span<char> line) const;

    // The next bytes of a line, `from`, transformed into `to` (as many
    // bytes; it may be `from` itself), the first of them by key byte
    // `keyAt`, which is moved on: a line handed over in pieces, from
    // keyAt 0, comes out as TransformText makes it whole. What the batch
    // does to each piece of a line it reads, straight into the block it
    // writes. Returns whether every byte lay within the circle (32..255);
    // those below it are transformed all the same.
    bool TransformPiece(std::string_view from, char* to, size_t& keyAt) const;

    // The header line of a file enciphered with this key.
    TAnsiText HeaderLine() const;

private:
    using TByteTable = std::array<unsigned char, 256>;

    TCryptMode mode_;
    std::vector<std::uint8_t> shifts_;
    // The shifts again from the first, one block further than the key, so
    // that the shifts of 16 bytes from any key byte on stand together.
    std::vector<std::uint8_t> shiftRun_;
    // For each shift, every byte's result: one look-up per byte of a line.
    std::array<TByteTable, 20> byShift_{};
    TAnsiText keyText_;
    std::int32_t keyLength_ = 0;
};

}  // namespace orbel

#include "reference/ProcessListReference.h"

#include "core/OrbelConfig.h"
#include "reference/LineListEdits.h"

namespace orbel {

namespace {

// Byte i of the line moves by the shift of key byte i, counted round the key
// from its first byte for every line: that byte's value modulo 20.
void TransformByRule(const TCrypt& crypt, TAnsiView key, std::span<char> line) {
    if (key.size() == 0) return;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto shift = static_cast<std::uint8_t>(static_cast<unsigned char>(key.Bytes()[i % key.size()]) % 20);
        line[i] = static_cast<char>(crypt.TransformChar(static_cast<unsigned char>(line[i]), shift));
    }
}

// "encrypted" and the user key enciphered under the header key.
TAnsiText HeaderByRule(TAnsiView key) {
    TAnsiText header = key;
    TransformByRule(TCrypt(TCryptMode::Encipher), kHeaderKey, header.MutableBytes());
    return kCryptHeaderMark + header;
}

}  // namespace

void ProcessListReference(const TCrypt& crypt, TLineList& lines) {
    if (lines.empty()) return;
    if (crypt.Mode() == TCryptMode::Decipher) PopFront(lines);
    for (size_t i = 0; i < lines.size(); ++i) TransformByRule(crypt, crypt.KeyText(), lines.Bytes(i));
    if (crypt.Mode() == TCryptMode::Encipher) PushFront(lines, HeaderByRule(crypt.KeyText()));
}

}  // namespace orbel

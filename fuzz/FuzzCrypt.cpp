// The line cipher: enciphering a list, writing it to a file's bytes, reading
// it back and deciphering with a fresh cipher restores the list exactly; and
// the per-line transform the batch runs, with the header line in front, gives
// the lines that the list's rule gives.
//
// Input: the first byte gives the key length, then the key, then the lines.
// Bytes below 32 are dropped from the key and separate the lines, so every
// key byte and line byte lies within 32..255.
#include <algorithm>

#include "core/Crypt.h"
#include "fuzz/FuzzCheck.h"
#include "reference/ProcessListReference.h"
#include "text/LineList.h"

using namespace orbel;

namespace {

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 32;
}

TLineList LinesBetweenControlBytes(std::string_view bytes) {
    TLineList lines;
    std::string line;
    for (const char c : bytes) {
        if (IsControl(c)) {
            lines.push_back(TAnsiView::FromBytes(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!bytes.empty()) lines.push_back(TAnsiView::FromBytes(line));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::Bytes(data, size);
    if (input.empty()) return 0;
    const std::size_t keyLength = std::min<std::size_t>(static_cast<unsigned char>(input[0]), input.size() - 1);
    std::string keyBytes(input.substr(1, keyLength));
    std::erase_if(keyBytes, IsControl);
    const TAnsiView key = TAnsiView::FromBytes(keyBytes);
    const TLineList original = LinesBetweenControlBytes(input.substr(1 + keyLength));

    TLineList lines = original;
    TCrypt encipher(TCryptMode::Encipher);
    encipher.SetKey(key);
    ProcessListReference(encipher, lines);
    for (const TAnsiView line : lines)
        fuzz::Require(std::ranges::none_of(line.Bytes(), IsControl), "enciphered bytes stay within 32..255");
    fuzz::Require(original.empty() || lines[0] == encipher.HeaderLine(), "the header line is HeaderLine's");
    for (size_t i = 0; i < original.size(); ++i)
        fuzz::Require(lines[i + 1] == encipher.TransformText(original[i]), "each line enciphers as TransformText's");

    lines = SplitLines(JoinLines(lines)).lines;
    fuzz::Require(lines.size() == original.size() + (original.empty() ? 0 : 1), "the file keeps its lines");
    TCrypt decipher(TCryptMode::Decipher);
    decipher.SetKey(key);
    for (size_t i = 0; i < original.size(); ++i)
        fuzz::Require(decipher.TransformText(lines[i + 1]) == original[i], "each line deciphers as TransformText's");
    ProcessListReference(decipher, lines);
    fuzz::Require(lines == original, "deciphering restores the list");
    return 0;
}

#pragma once
// Lines of a made-up version 2.00 personality for the benchmarks, the same
// lines for the same seed. They mix what real personalities hold: records
// whose patterns use the old wildcards, script lines with tags in any letter
// case and width, Japanese and English text, image names ending in ".gif",
// and now and then (or as often as asked) a withdrawn tag or an unpaired
// brace.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/AnsiText.h"

namespace orbel::bench {

class TPersonalityText {
public:
    // `notedPercent` of the lines draw a note from the conversion; the
    // others keep their shares of the default 1 percent's lines in order.
    explicit TPersonalityText(std::uint64_t seed, std::size_t notedPercent = 1)
        : state_(seed), notedPercent_(notedPercent) {}

    std::u16string NextLine();

    // Code page 932 lines, each without its break, adding up to at least
    // `bytes` bytes.
    std::vector<TAnsiText> Cp932Lines(std::size_t bytes);

private:
    std::uint64_t Next();
    std::size_t Below(std::size_t n) { return Next() % n; }
    std::u16string Record();
    std::u16string ScriptLine();

    std::uint64_t state_;
    std::size_t notedPercent_;
};

}  // namespace orbel::bench

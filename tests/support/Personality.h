#pragma once
// Small personalities for the conversion tests: the lines of a basic file
// and the CR LF text the programs write.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "text/AnsiText.h"

namespace orbel::test {

inline std::string_view BytesOf(std::string_view line) {
    return line;
}
inline std::string_view BytesOf(TAnsiView line) {
    return line.Bytes();
}

// The lines, each followed by CR LF, as the programs write them.
template <class Lines>
std::string Crlf(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) text.append(BytesOf(line)).append("\r\n");
    return text;
}
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
    return Crlf<std::initializer_list<std::string_view>>(lines);
}

// A basic file's eleven lines: a header, the name "Sample", the data folder
// as given (with or without its trailing "\"), the seven data files
// talk.txt, a1.txt, a2.txt, b1.txt, b2.txt, c1.txt, c2.txt and the default
// bitmap sample.bmp.
inline std::vector<std::string> BasicFileLines(std::string_view dataFolder) {
    return {
        "header", "Sample",    std::string(dataFolder), "talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt",
        "c2.txt", "sample.bmp"};
}

}  // namespace orbel::test

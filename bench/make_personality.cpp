// make_personality: writes a version 2.00 personality of about the asked
// size for the benchmarks, the same bytes for the same seed.
//
//   make_personality FOLDER MEGABYTES [SEED [NOTED-PERCENT]]
//
// FOLDER gets the basic file "bench.txt" and the data folder "bench" with
// seven data files in code page 932, lines ending in CR LF. NOTED-PERCENT
// (1 unless given) of the lines draw a note from the conversion, an entry
// of its log, and a finding of the check of what it wrote.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/ParseNumber.h"
#include "bench/PersonalityText.h"
#include "text/CodePage932.h"

namespace fs = std::filesystem;
using orbel::bench::ParseNumber;

namespace {

constexpr const char* kFileNames[] = {"talk.txt", "a1.txt", "a2.txt", "b1.txt", "b2.txt", "c1.txt", "c2.txt"};
// The share of the whole size each data file gets, in percent: the talk
// file is the big one in real personalities.
constexpr std::uintmax_t kSharePercent[] = {40, 10, 10, 10, 10, 10, 10};
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

void CheckWritten(const std::ofstream& out, const fs::path& path) {
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteDataFile(const fs::path& path, std::uintmax_t size, orbel::bench::TPersonalityText& text) {
    std::ofstream out(path, std::ios::binary);
    for (std::uintmax_t written = 0; written < size;) {
        std::string chunk;
        for (const orbel::TAnsiText& line : text.Cp932Lines(std::min<std::uintmax_t>(kChunkBytes, size - written)))
            chunk.append(line.Bytes()).append("\r\n");
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
    }
    CheckWritten(out, path);
}

void WriteBasicFile(const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    out << "orbel personality 2.00\r\n" << orbel::UnicodeToCp932(u"  ベンチ  ").Bytes() << "\r\nbench\\\r\n";
    for (const char* name : kFileNames) out << name << "\r\n";
    out << "bench.gif\r\n";
    CheckWritten(out, path);
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t megabytes = 0;
    std::uint64_t seed = 1;
    std::uint64_t noted = 1;
    if (argc < 3 || argc > 5 || !ParseNumber(argv[2], megabytes) || (argc >= 4 && !ParseNumber(argv[3], seed)) ||
        (argc == 5 && (!ParseNumber(argv[4], noted) || noted > 100))) {
        std::cerr << "usage: make_personality FOLDER MEGABYTES [SEED [NOTED-PERCENT]]\n";
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        fs::create_directories(folder / "bench");
        WriteBasicFile(folder / "bench.txt");
        orbel::bench::TPersonalityText text(seed, noted);
        const std::uintmax_t total = megabytes << 20;
        for (std::size_t k = 0; k < std::size(kFileNames); ++k)
            WriteDataFile(folder / "bench" / kFileNames[k], total / 100 * kSharePercent[k], text);
    } catch (const std::exception& e) {
        std::cerr << "make_personality: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

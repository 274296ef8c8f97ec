// Micro-benchmarks of the text core, each reporting the bytes it takes in
// (or, for the layout, gives out) per second. Run from a Release build:
//   build-bench/bench/orbel_microbench
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "bench/NestedText.h"
#include "bench/PersonalityText.h"
#include "convert/LineConverter.h"
#include "core/Crypt.h"
#include "core/Fold.h"
#include "core/LayoutScript.h"
#include "reference/ConvertLineReference.h"
#include "reference/ProcessListReference.h"
#include "text/CodePage932.h"
#include "text/Unicode.h"

namespace orbel::bench {

namespace {

// One mebibyte of sample from seed 1, so every run times the same lines.
constexpr std::size_t kSampleBytes = std::size_t{1} << 20;
constexpr std::uint64_t kSeed = 1;

const std::vector<TAnsiText>& SampleLines() {
    // Built on the first call and shared by all the benchmarks; that call comes before each
    // benchmark's timed loop, so generating the sample is never timed.
    static const std::vector<TAnsiText> lines = TPersonalityText(kSeed).Cp932Lines(kSampleBytes);
    return lines;
}

// Sums the bytes of the lines without their breaks, so the per-line benchmarks count 2 bytes fewer
// per line than those using SampleText.
std::size_t SizeOf(const std::vector<TAnsiText>& lines) {
    return std::accumulate(lines.begin(), lines.end(), std::size_t{0},
                           [](std::size_t sum, const TAnsiText& line) { return sum + line.size(); });
}

// The sample as one text, lines joined with CR LF as in a file.
const std::string& SampleText() {
    static const std::string text = [] {
        std::string joined;
        for (const TAnsiText& line : SampleLines()) joined.append(line.Bytes()).append("\r\n");
        return joined;
    }();
    return text;
}

void BM_ConvertLineReference(benchmark::State& state) {
    const auto& lines = SampleLines();
    for (auto _ : state)
        for (const TAnsiText& line : lines) benchmark::DoNotOptimize(ConvertLineReference(line));
    // Each iteration handles every sample line once, so the bytes are the iterations times the
    // sample's size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(lines)));
}
BENCHMARK(BM_ConvertLineReference);

void BM_ConvertLine(benchmark::State& state) {
    const auto& lines = SampleLines();
    // Built once outside the timed loop, so its setup is not timed and the one converter serves
    // every line.
    TLineConverter converter;
    for (auto _ : state)
        for (const TAnsiText& line : lines) benchmark::DoNotOptimize(converter.ConvertLine(line));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(lines)));
}
BENCHMARK(BM_ConvertLine);

void BM_FoldReplaceAll(benchmark::State& state) {
    std::vector<std::u16string> lines;
    std::size_t bytes = 0;
    // The lines are decoded before the loop so that only the replacing is timed; the bytes counted
    // are those of the UTF-16 text, two per unit.
    for (const TAnsiText& line : SampleLines()) {
        lines.push_back(Cp932ToUnicode(line));
        bytes += lines.back().size() * sizeof(char16_t);
    }
    for (auto _ : state)
        for (const std::u16string& line : lines)
            benchmark::DoNotOptimize(FoldReplaceAll(line, u"{SSound:", u"{SoundS:"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FoldReplaceAll);

void BM_Cp932Decode(benchmark::State& state) {
    const std::string& text = SampleText();
    // Decodes the whole joined text, breaks included, in one call.
    for (auto _ : state) benchmark::DoNotOptimize(Cp932ToUnicode(TAnsiView::FromBytes(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Cp932Decode);

void BM_Cp932Encode(benchmark::State& state) {
    const std::u16string text = Cp932ToUnicode(TAnsiView::FromBytes(SampleText()));
    for (auto _ : state) benchmark::DoNotOptimize(UnicodeToCp932(text));
    // Counts the code page 932 size of the sample, the same count as the decoding benchmark, so
    // the two rates compare.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SampleText().size()));
}
BENCHMARK(BM_Cp932Encode);

void BM_TransformText(benchmark::State& state) {
    TCrypt crypt(TCryptMode::Encipher);
    // The key is set once before the loop, so only the transforming of each line is timed.
    crypt.SetKey("personality");
    const auto& lines = SampleLines();
    for (auto _ : state)
        for (const TAnsiText& line : lines) benchmark::DoNotOptimize(crypt.TransformText(line));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SizeOf(lines)));
}
BENCHMARK(BM_TransformText);

// Enciphers and deciphers the list in turn, so that every round starts from
// the same list; each round counts the bytes twice.
void BM_ProcessListReference(benchmark::State& state) {
    TCrypt encipher(TCryptMode::Encipher);
    TCrypt decipher(TCryptMode::Decipher);
    encipher.SetKey("personality");
    decipher.SetKey("personality");
    TLineList lines;
    // The list is a copy, since it is enciphered and deciphered where it lies, so the shared
    // sample stays as generated.
    for (const TAnsiText& line : SampleLines()) lines.push_back(line);
    for (auto _ : state) {
        ProcessListReference(encipher, lines);
        ProcessListReference(decipher, lines);
        // Keeps the work on the list from being dropped as unused.
        benchmark::DoNotOptimize(lines.front().Bytes().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * SizeOf(SampleLines())));
}
BENCHMARK(BM_ProcessListReference);

// Nesting depth as the argument; about 4 MB of layout for each depth, so the
// rates compare across depths. Bytes are those of the laid-out text.
void BM_LayoutScript(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    constexpr std::size_t kLayoutChars = std::size_t{4} << 20;
    // The size of one laid-out unit sets how many units reach 4 MiB: if a unit laid out to 1000
    // characters, 4194304 / 1000 + 1 gives 4195 units.
    const std::size_t unitChars = LayoutScript(Utf8ToUtf16(NestedScript(depth, 1))).size();
    const std::u16string line = Utf8ToUtf16(NestedScript(depth, kLayoutChars / unitChars + 1));
    std::size_t chars = 0;
    for (auto _ : state) {
        const std::u16string laidOut = LayoutScript(line);
        // Every iteration lays out the same line, so the last length stands for all of them.
        chars = laidOut.size();
        benchmark::DoNotOptimize(laidOut.data());
    }
    // The rate is the laid-out length in UTF-16 units times the iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chars));
}
// Runs at depths 10, 100 and 1000.
BENCHMARK(BM_LayoutScript)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

}  // namespace orbel::bench

// Supplies main, which reads the benchmark library's own options and runs every registered
// benchmark.
BENCHMARK_MAIN();

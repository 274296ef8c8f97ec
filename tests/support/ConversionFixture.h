#pragma once
// The fixture of the tests that run a conversion: a personality in
// <temp>/in (its data files in in/sample), a program folder <temp>/prog,
// the request of a run over them and a host that records what it is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConversionRun.h"
#include "tests/support/FakeConversionHost.h"
#include "tests/support/Personality.h"
#include "tests/support/TempFolder.h"

namespace orbel::test {

class ConversionFixture : public testing::Test {
protected:
    TempFolder temp;
    std::filesystem::path in = temp / "in";
    std::filesystem::path prog = temp / "prog";
    TConversionRequest request{.basicFile = in / "sample.txt", .programFolder = prog};
    FakeConversionHost host;

    void SetUp() override {
        std::filesystem::create_directories(in / "sample");
        std::filesystem::create_directories(prog);
    }

    // The basic file <temp>/in/sample.txt: each line, given as UTF-8, in
    // code page 932 and followed by CR LF.
    void WriteBasic(const std::vector<std::string>& utf8Lines) {
        std::vector<std::string> lines;
        lines.reserve(utf8Lines.size());
        for (const auto& line : utf8Lines) lines.push_back(Sjis(line));
        WriteBytes(in / "sample.txt", Crlf(lines));
    }
};

}  // namespace orbel::test

/*
 * Sets up a fresh temporary folder for each command-line conversion test. It holds the basic file
 * in/sample.txt, whose lines end in CR LF, and its data file in/sample/talk.txt. Convert runs the
 * built program on that basic file, with its outputs in prog.
 */
#pragma once
// The personality the command line's conversion tests convert.
#include <gtest/gtest.h>

#include "tests/support/Personality.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace orbel::test {

// A personality in <temp>/in whose outputs go to <temp>/prog.
class CliConvertTest : public testing::Test {
protected:
    TempFolder temp;
    fs::path in = temp / "in";
    fs::path prog = temp / "prog";

    void SetUp() override {
        fs::create_directories(in / "sample");
        fs::create_directories(prog);
        WriteBytes(in / "sample.txt", Crlf(BasicFileLines("sample")));
        WriteBytes(in / "sample" / "talk.txt", Sjis("{topic}{$x} pic.gif\n"));
    }

    // A test's options go between the program folder and the basic file's path, which is always
    // the last argument.
    TProcessResult Convert(std::vector<std::string> options, const std::string& input = {}) {
        std::vector<std::string> args = {"convert", "--program-folder", prog.string()};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back((in / "sample.txt").string());
        return RunProgram(ORBEL_CLI, args, input);
    }
};

}  // namespace orbel::test

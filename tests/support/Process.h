#pragma once
// Runs a program as a user would from a shell: arguments, standard input from
// a file or /dev/null (never a terminal), and captured output and exit status.
#include <string>
#include <vector>

namespace orbel::test {

struct TProcessResult {
    int exitStatus = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = {});

}  // namespace orbel::test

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

struct TProcessOptions {
    // NAME=VALUE entries set in the program's environment.
    std::vector<std::string> environment;
    // Run as the user nobody when the tests run as root, so that permission
    // bits apply to the program.
    bool unprivileged = false;
};

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = {}, const TProcessOptions& options = {});

}  // namespace orbel::test

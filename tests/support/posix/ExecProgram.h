#pragma once
// The last step of a child a test starts: a deadline, then the program.
#include <unistd.h>

#include <string>
#include <vector>

namespace orbel::test {

// A program still running after this is ended by SIGALRM, so a hang shows.
inline constexpr unsigned kHangSeconds = 30;

// Runs in the child between fork and exec: sets the deadline and replaces
// the child with the program; exits with 127 when it cannot be started.
[[noreturn]] inline void ExecProgram(const std::string& program, const std::vector<std::string>& args) {
    ::alarm(kHangSeconds);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

}  // namespace orbel::test

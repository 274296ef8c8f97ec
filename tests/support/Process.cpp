/*
 * Runs a program in a forked child whose standard input is a temporary file holding `input` and
 * whose standard output and error go to files beside it, then waits for it and returns its exit
 * status and both outputs. The input file and argv are prepared before the fork. The child
 * redirects its streams, applies the options and execs, and the parent reads the files only after
 * waitpid. The folder is removed when `io` goes out of scope.
 */
#include "Process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "TempFolder.h"

namespace orbel::test {

namespace {

constexpr uid_t kNobody = 65534;

// In the child, before exec; false when the options cannot be applied.
bool ApplyOptions(const TProcessOptions& options) {
    // putenv makes the string itself part of the environment; the options' strings live on in the
    // child until execv copies the environment.
    for (const std::string& entry : options.environment)
        if (::putenv(const_cast<char*>(entry.c_str())) != 0) return false;
    if (options.unprivileged && ::geteuid() == 0)
        return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    return true;
}

}  // namespace

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                          const TProcessOptions& options) {
    TempFolder io;
    const auto in = io / "stdin", out = io / "stdout", err = io / "stderr";
    WriteBytes(in, input);

    // Built before fork, null-terminated for execv: "/bin/echo" with {"hi"} gives {"/bin/echo",
    // "hi", nullptr}.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fds[3] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                            ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int k = 0; k < 3; ++k) ::dup2(fds[k], k);
        // Exit 126 for options that fail and 127 for an exec that fails, so exitStatus tells them
        // apart.
        if (!ApplyOptions(options)) ::_exit(126);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    TProcessResult result;
    // A program ended by a signal gives -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
}

}  // namespace orbel::test

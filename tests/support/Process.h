#pragma once
// Runs a program as a user would from a shell: arguments, standard input from
// a file or /dev/null (never a terminal), and captured output and exit status.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {

struct TProcessResult {
    int exitStatus = -1;  // -1 when the program did not exit normally
    int signal = 0;       // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// What the program's process gets besides its arguments, set up in the child
// only: the program's own signal handling is left as the system gives it.
struct TProcessOptions {
    // NAME=VALUE entries set in the program's environment.
    std::vector<std::string> environment = {};
    // Run as the user nobody when the tests run as root, so that permission
    // bits apply to the program.
    bool unprivileged = false;
    std::optional<unsigned long> fileSizeLimit = std::nullopt;  // bytes, as `ulimit -f` sets it
    std::filesystem::path workingFolder = {};                   // empty: the tests' own
};

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& input = {}, const TProcessOptions& options = {});

// Standard streams as a shell can hand them over.
struct TStreams {
    enum class TInput {
        Text,      // a file holding `input`
        Closed,    // <&-
        OpenPipe,  // `input` through a pipe whose writer stays until the program ends
    };
    TInput inputKind = TInput::Text;
    std::string input = {};
    std::string outputPath = {};  // standard output goes there (/dev/full) instead of being captured
    bool outputClosed = false;    // >&-
};

// As RunProgram with the streams given; a program still running after 30
// seconds is ended by a signal, so a hang shows as exitStatus -1.
TProcessResult RunProgramWith(const std::string& program, const std::vector<std::string>& args, const TStreams& streams,
                              const TProcessOptions& options = {});

// A program started in the background; Finish waits for it.
class TRunningProgram {
public:
    TRunningProgram(const std::string& program, const std::vector<std::string>& args,
                    const TProcessOptions& options = {}, const std::string& input = {});
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    pid_t Pid() const { return pid_; }
    TProcessResult Finish();

private:
    std::filesystem::path io_;
    pid_t pid_ = -1;
};

}  // namespace orbel::test

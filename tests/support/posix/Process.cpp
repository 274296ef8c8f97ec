/*
 * Starts test programs in forked children whose standard streams are files in a private io folder.
 * MakeIoFolder writes the input, and Spawn forks. In the child, ExecChild opens the stream files,
 * places them on descriptors 0 to 2, applies the options, and ExecProgram sets the hang alarm and
 * execs. Collect waits and then reads the output files. The folder must exist before Spawn and
 * must stay until Collect has read it. RunProgram goes through TRunningProgram. RunProgramWith can
 * also close streams, redirect output, or feed input through a pipe whose writer the parent holds
 * until the program has ended.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "tests/support/TempFolder.h"
#include "tests/support/posix/ExecProgram.h"

namespace fs = std::filesystem;

namespace orbel::test {

namespace {

constexpr uid_t kNobody = 65534;
// Spawn's default: no pipe, so both ends are -1 and ExecChild closes neither.
constexpr int kNoPipe[2] = {-1, -1};

// In the child, before exec; false when the options cannot be applied.
bool ApplyOptions(const TProcessOptions& options) {
    for (const std::string& entry : options.environment)
        if (::putenv(const_cast<char*>(entry.c_str())) != 0) return false;
    if (options.fileSizeLimit) {
        // The soft and hard limits are the same, so the program cannot raise its limit again.
        const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    }
    // Runs after the stream files have been opened, so the working folder does not change where
    // they are.
    if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) return false;
    if (options.unprivileged && ::geteuid() == 0)
        return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    return true;
}

// In the child: the descriptor as a standard stream, or that stream closed
// when `fd` is -1.
void Place(int fd, int standard) {
    // When open returned the standard number itself, as it does when that stream is closed, dup2
    // and close would drop the only copy.
    if (fd < 0) {
        ::close(standard);
    } else if (fd != standard) {
        ::dup2(fd, standard);
        ::close(fd);
    }
}

// Runs in the child between fork and exec. `pipe` is the input pipe of an
// open-pipe input, or -1s.
[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& args, const fs::path& io,
                            const TProcessOptions& options, const TStreams& streams, const int pipe[2]) {
    using TInput = TStreams::TInput;
    const std::string out = streams.outputPath.empty() ? (io / "stdout").string() : streams.outputPath;
    // Closed input gives -1, which Place turns into a closed descriptor 0.
    const int in = streams.inputKind == TInput::Text       ? ::open((io / "stdin").c_str(), O_RDONLY)
                   : streams.inputKind == TInput::OpenPipe ? pipe[0]
                                                           : -1;
    const int fds[3] = {in, streams.outputClosed ? -1 : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                        ::open((io / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    // The parent is then the only writer, so the program sees no end of input until the parent
    // closes its end.
    if (pipe[1] >= 0) ::close(pipe[1]);
    for (int k = 0; k < 3; ++k) Place(fds[k], k);
    if (!ApplyOptions(options)) ::_exit(126);
    ExecProgram(program, args);
}

// A folder for the child's standard streams; readable by an unprivileged child.
fs::path MakeIoFolder(const std::string& input) {
    std::random_device random;
    fs::path io = fs::temp_directory_path() / ("orbel-io-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(io);
    // Replaces the mode that create_directories left after the umask with every permission bit.
    fs::permissions(io, fs::perms::all);
    WriteBytes(io / "stdin", input);
    return io;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const fs::path& io,
            const TProcessOptions& options, const TStreams& streams = {}, const int pipe[2] = kNoPipe) {
    const pid_t pid = ::fork();
    // ExecChild never returns, so only the parent reaches the return.
    if (pid == 0) ExecChild(program, args, io, options, streams, pipe);
    return pid;
}

TProcessResult Collect(pid_t pid, const fs::path& io) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    TProcessResult result;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // There is no stdout file when output was closed or sent to outputPath; `out` then stays
    // empty.
    if (fs::exists(io / "stdout")) result.out = ReadBytes(io / "stdout");
    result.err = ReadBytes(io / "stderr");
    return result;
}

}  // namespace

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                          const TProcessOptions& options) {
    // Finish clears pid_, so the temporary's destructor only removes the folder.
    return TRunningProgram(program, args, options, input).Finish();
}

TProcessResult RunProgramWith(const std::string& program, const std::vector<std::string>& args, const TStreams& streams,
                              const TProcessOptions& options) {
    int pipe[2] = {-1, -1};
    // When no pipe can be made, the program is not started and the default result comes back: exit
    // status -1 and empty output.
    if (streams.inputKind == TStreams::TInput::OpenPipe && ::pipe(pipe) != 0) return {};
    const fs::path io = MakeIoFolder(streams.input);
    const pid_t pid = Spawn(program, args, io, options, streams, pipe);
    // The parent drops its read end so the child holds the only reader, then writes the input
    // once.
    if (pipe[0] >= 0) {
        ::close(pipe[0]);
        // Small enough for the pipe's buffer; the writer stays open.
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], streams.input.data(), streams.input.size());
    }
    TProcessResult result = Collect(pid, io);
    // The writer is closed only after the program has ended, so it never reads end of file on a
    // pipe input.
    if (pipe[1] >= 0) ::close(pipe[1]);
    std::error_code ec;
    fs::remove_all(io, ec);
    return result;
}

TRunningProgram::TRunningProgram(const std::string& program, const std::vector<std::string>& args,
                                 const TProcessOptions& options, const std::string& input)
    : io_(MakeIoFolder(input)), pid_(Spawn(program, args, io_, options)) {}

TRunningProgram::~TRunningProgram() {
    // Not finished: the program is killed and reaped so that no child outlives the object.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(io_, ec);
}

TProcessResult TRunningProgram::Finish() {
    TProcessResult result = Collect(pid_, io_);
    // Already reaped, so the destructor must neither kill nor wait on this process id again.
    pid_ = -1;
    return result;
}

}  // namespace orbel::test

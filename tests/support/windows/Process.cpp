#include "tests/support/Process.h"

#include <windows.h>

#include <stdexcept>

#include "platform/NativePath.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace orbel::test {

namespace {

// One argument quoted as the C runtime's command-line parser splits it:
// backslashes are literal except before a quote, where they are doubled.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring Wide(const std::string& utf8) {
    return PathFromUtf8(utf8).native();
}

// A handle the child inherits, on a file of the temporary folder.
HANDLE OpenInherited(const fs::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                          const TProcessOptions& options) {
    // An environment of its own and running without root are the POSIX
    // tests' needs; a Windows test asking for them is a mistake.
    if (!options.environment.empty() || options.unprivileged)
        throw std::logic_error("RunProgram: environment and unprivileged runs are POSIX only");
    TempFolder io;
    const auto in = io / "stdin";
    const auto out = io / "stdout";
    const auto err = io / "stderr";
    WriteBytes(in, input);

    std::wstring commandLine = Quoted(Wide(program));
    for (const auto& arg : args) commandLine += L" " + Quoted(Wide(arg));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = OpenInherited(in, GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = OpenInherited(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = OpenInherited(err, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    TProcessResult result;
    if (::CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        if (::GetExitCodeProcess(process.hProcess, &status)) result.exitStatus = static_cast<int>(status);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    for (const HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) ::CloseHandle(h);
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
}

}  // namespace orbel::test

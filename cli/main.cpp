// orbel: the command-line front end, for batches, scripts and machines
// without a display. It shares the core with the window.
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/CheckCommand.h"
#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ConvertCommand.h"
#include "cli/CryptCommand.h"
#include "cli/ExitStatus.h"
#include "cli/LayoutCommand.h"
#include "core/OrbelConfig.h"
#include "platform/FileErrors.h"
#include "platform/FileSystem.h"
#include "platform/Signals.h"
#include "platform/Terminal.h"
#include "settings/Settings.h"
#include "text/ErrorReport.h"
#include "text/FillText.h"
#include "text/TextTexts.h"

using namespace orbel;
using namespace orbel::cli;

namespace {

// Pairs a command's usage with its runner. The usage's name selects the command and its text is
// what help prints. The runner gets the arguments after the name and returns the exit status.
struct TCommand {
    const TCommandUsage& usage;
    std::function<int(const std::vector<std::string>&)> run;
};

// In the order the help lists them.
const std::vector<TCommand>& Commands() {
    // Built on the first call, which comes from main, so the usage constants defined in other
    // files are already initialized when this list refers to them.
    static const std::vector<TCommand> commands = {
        {kConvertUsage, ConvertCommand},
        {kEncryptUsage, [](const auto& args) { return CryptCommand(TCryptMode::Encipher, args); }},
        {kDecryptUsage, [](const auto& args) { return CryptCommand(TCryptMode::Decipher, args); }},
        {kLayoutUsage, LayoutCommand},
        {kJoinUsage, JoinCommand},
        {kCheckUsage, CheckCommand},
    };
    return commands;
}

// Exact, case-sensitive match on the usage name; null for an unknown name, which Run turns into a
// usage error.
const TCommand* FindCommand(const std::string& name) {
    for (const TCommand& command : Commands())
        if (command.usage.name == name) return &command;
    return nullptr;
}

// The settings line names the settings file's path, or says there is none when SettingsFilePath
// gives no path.
void PrintHelp(std::ostream& out) {
    out << kHelpUsageText << "\n\n";
    for (const TCommand& command : Commands()) out << UsageText(command.usage) << "\n\n";
    out << kHelpOptionsText << "\n\n";
    const std::optional<std::filesystem::path> settings = SettingsFilePath();
    out << FillText(kSettingsFileHelpText, {settings ? DisplayPath(*settings) : std::string(kNoSettingsFileText)})
        << "\n";
}

// A "--" ends the search, so a "--help" after it reaches the command as an ordinary argument:
// "join -- --help" runs join and does not print its usage.
bool AsksForHelp(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

// Only the first argument is checked for the global --help, -h and --version; after a command name
// the help options print that command's usage alone.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) throw EUsage(std::string(kNoCommandText));
    if (args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return kExitDone;
    }
    if (args[0] == "--version") {
        std::cout << kVersionText << "\n";
        return kExitDone;
    }
    const TCommand* command = FindCommand(args[0]);
    if (!command) throw EUsage(FillText(kUnknownCommandText, {args[0]}));
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (AsksForHelp(rest)) {
        std::cout << UsageText(command->usage) << "\n";
        return kExitDone;
    }
    return command->run(rest);
}

// EUsage is caught before the general handlers so that it alone ends with status 2; every other
// throw is reported and gives 1.
int RunReported(const std::vector<std::string>& args) {
    try {
        return Run(args);
    } catch (const EUsage& e) {
        ReportError(e.Message());
        return kExitUsage;
    } catch (const std::exception& e) {
        ReportError(e.what());
        return kExitFailed;
    } catch (...) {
        ReportError(std::string(kUnknownErrorText));
        return kExitFailed;
    }
}

}  // namespace

// Work whose output did not reach standard output (a full disk, a closed
// pipe) is not done: it ends with status 1 and says why.
int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    RemoveTemporariesOnInterrupt();
    GuardStandardStreams();
    TCheckedOutput output;
    const int status = RunReported(CommandLineArguments(argc, argv));
    // A failure found on finishing standard output turns success into 1, but keeps a status that
    // is already nonzero, such as 2 or 3.
    if (const auto failure = output.Finish()) {
        ReportError(*failure);
        return status == kExitDone ? kExitFailed : status;
    }
    return status;
}

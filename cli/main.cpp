// orbel: the command-line front end, for batches, scripts and machines
// without a display. It shares the core with the window.
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Console.h"
#include "ConvertCommand.h"
#include "CryptCommand.h"
#include "ErrorReport.h"
#include "ExitStatus.h"
#include "FileSystem.h"
#include "LayoutCommand.h"
#include "OrbelConfig.h"

using namespace orbel;
using namespace orbel::cli;

namespace {

struct TCommand {
    std::function<int(const std::vector<std::string>&)> run;
    const char* usage;
};

const std::map<std::string, TCommand>& Commands() {
    static const std::map<std::string, TCommand> commands = {
        {"convert",
         {ConvertCommand,
          "orbel convert [--yes] [--keep-gif] [--program-folder DIR] BASIC_FILE\n"
          "  Converts a 2.00 personality to the 2.11 layout in the program folder.\n"
          "  --yes             write without asking\n"
          "  --keep-gif        keep .gif image names (default: change them to .bmp)\n"
          "  --program-folder  where the outputs go; by default this program's folder when\n"
          "                    it is writable and not where the program is installed, else\n"
          "                    the folder chosen in the window (program-folder=DIR in\n"
          "                    $XDG_CONFIG_HOME/orbel-utilities/settings)"}},
        {"encrypt",
         {[](const auto& args) { return CryptCommand(kEncipher, args); },
          "orbel encrypt [--key-file FILE] [--list LIST_FILE] [FILE ...]\n"
          "  Enciphers the files in place, keeping a .bak backup of each.\n"
          "  --key-file  the key is its first line (UTF-8; - for standard input);\n"
          "              without it the key is asked on the terminal\n"
          "  --list      a file list as the Encrypt page saves it, processed first"}},
        {"decrypt",
         {[](const auto& args) { return CryptCommand(kDecipher, args); },
          "orbel decrypt [--key-file FILE] [--list LIST_FILE] [FILE ...]\n"
          "  Deciphers the files in place, keeping a .bak backup of each (options as encrypt)."}},
        {"layout",
         {LayoutCommand,
          "orbel layout [--cp932] [FILE]\n"
          "  Lays out the first line of FILE (or standard input) over indented lines.\n"
          "  --cp932  read and print code page 932 bytes instead of UTF-8"}},
        {"join",
         {JoinCommand,
          "orbel join [--cp932] [FILE]\n"
          "  Joins the lines of FILE (or standard input) into one line, dropping indents."}},
    };
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: orbel COMMAND [OPTIONS] [ARGUMENTS]\n\n";
    for (const char* name : {"convert", "encrypt", "decrypt", "layout", "join"})
        out << Commands().at(name).usage << "\n\n";
    out << "orbel --help | orbel COMMAND --help | orbel --version\n";
}

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) throw EUsage("コマンドを指定してください (orbel --help)");
    if (args[0] == "--help" || args[0] == "-h") {
        PrintHelp(std::cout);
        return kExitDone;
    }
    if (args[0] == "--version") {
        std::cout << kVersionText << "\n";
        return kExitDone;
    }
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) throw EUsage("不明なコマンド " + args[0] + " です (orbel --help)");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (AsksForHelp(rest)) {
        std::cout << command->second.usage << "\n";
        return kExitDone;
    }
    return command->second.run(rest);
}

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
    GuardStandardStreams();
    TCheckedOutput output;
    const int status = RunReported(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto failure = output.Finish()) {
        ReportError(*failure);
        return status == kExitDone ? kExitFailed : status;
    }
    return status;
}

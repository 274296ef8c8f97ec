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
#include "ExitStatus.h"

using namespace orbel;
using namespace orbel::cli;

namespace {

constexpr const char* kVersion = "Orbel Utilities ver2.11.00";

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
          "  --program-folder  where the outputs go (default: this program's folder)"}},
    };
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: orbel COMMAND [OPTIONS] [ARGUMENTS]\n\n";
    for (const auto& [name, command] : Commands()) out << command.usage << "\n\n";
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
        std::cout << kVersion << "\n";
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

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsage& e) {
        ReportError(e.Message());
        return kExitUsage;
    } catch (const std::exception& e) {
        ReportError(e.what());
        return kExitFailed;
    }
}

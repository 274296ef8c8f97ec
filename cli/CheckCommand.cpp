#include "cli/CheckCommand.h"

#include <memory>
#include <optional>

#include "check/PersonalityCheck.h"
#include "cli/CheckCommandOutput.h"
#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/KeyFile.h"
#include "platform/NativePath.h"

namespace orbel::cli {

namespace {

using check::TSeverity;

enum class TFormat { Text, Json };

TFormat ParseFormat(const std::string* format) {
    if (!format || *format == "text") return TFormat::Text;
    if (*format == "json") return TFormat::Json;
    throw EUsage(std::string(kCheckFormatText));
}

std::unique_ptr<TCheckOutput> MakeOutput(TFormat format) {
    return format == TFormat::Json ? MakeJsonOutput() : MakeTextOutput();
}

// A key that cannot be read, like a file that cannot be, ends with status 2.
TAnsiText KeyOrUsage(const std::string& keyFile) {
    try {
        return ReadKeyFile(keyFile);
    } catch (const EUsage&) {
        throw;
    } catch (const Exception& e) {
        throw EUsage(e.Message());
    }
}

}  // namespace

const TCommandUsage kCheckUsage = {
    "check",
    "PATH ...",
    "Checks converted 2.11 personalities: control files (.obc, with the data\n"
    "  files they name), folders (every .obc in them) and data files.",
    {
        {"--format", "text|json",
         "text: one line per finding, PATH:LINE:COLUMN: severity: message [code];\n"
         "json: one object with the findings, their fixes, the files and the counts"},
        {"--key-file", "FILE",
         "the key of enciphered data files is its first line (UTF-8; - for\n"
         "standard input); without it they are not looked into"},
    },
};

int CheckCommand(const std::vector<std::string>& args) {
    const TArguments parsed(args, kCheckUsage);
    if (parsed.Positional().empty()) throw EUsage(std::string(kCheckNoPathText));
    const TFormat format = ParseFormat(parsed.Value("--format"));
    std::optional<TAnsiText> key;
    if (const std::string* keyFile = parsed.Value("--key-file")) key = KeyOrUsage(*keyFile);
    const std::unique_ptr<TCheckOutput> sink = MakeOutput(format);
    check::TPersonalityCheck check(*sink, std::move(key));
    for (const std::string& path : parsed.Positional()) check.CheckPath(PathFromUtf8(path));
    sink->Finish(check.FilesChecked());
    if (sink->Files(check::TFileStatus::Unreadable) > 0) return kExitUsage;
    return sink->Count(TSeverity::Error) + sink->Count(TSeverity::Warning) > 0 ? kExitFailed : kExitDone;
}

}  // namespace orbel::cli

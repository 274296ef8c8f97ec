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
    "変換した 2.11 の人格を調べます: 制御ファイル (.obc と、それが指すデータファイル)、\n"
    "  フォルダ (中のすべての .obc)、データファイル。",
    {
        {"--format", "text|json",
         "text: 見つけたもの一つに 1 行、PATH:LINE:COLUMN: severity: message [code]。\n"
         "json: 見つけたもの (直し方つき)、ファイル、件数をまとめたオブジェクト一つ"},
        {"--key-file", "FILE",
         "暗号化されたデータファイルの鍵はこのファイルの 1 行目 (UTF-8。- なら\n"
         "標準入力)。指定しなければ中身は調べない"},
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

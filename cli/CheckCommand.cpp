/*
 * Runs the check command: it parses the arguments, refuses option combinations that do not fit
 * together, and reads the key if one is named. With --fix, a silent first pass only collects the
 * files whose findings can be fixed, and those files are fixed. A second TPersonalityCheck then
 * checks the same paths into a text or JSON sink, which counts findings by severity and files by
 * status. The exit status comes from those counts. The fix pass has to run first so that the
 * report shows what the fixes left.
 */
#include "cli/CheckCommand.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "check/FileFix.h"
#include "check/PersonalityCheck.h"
#include "check/ShownText.h"
#include "cli/CheckCommandOutput.h"
#include "cli/CliTexts.h"
#include "cli/ExitStatus.h"
#include "cli/KeyFile.h"
#include "platform/NativePath.h"
#include "platform/Paths.h"
#include "text/FillText.h"

namespace orbel::cli {

namespace {

using check::TSeverity;

enum class TFormat { Text, Json };

// A missing --format means text. The match is exact, so any value other than "text" or "json",
// including "JSON", is a usage error.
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
    // An EUsage is rethrown as it is. Any other Exception from reading the key becomes an EUsage
    // with the same message.
    try {
        return ReadKeyFile(keyFile);
    } catch (const EUsage&) {
        throw;
    } catch (const Exception& e) {
        throw EUsage(e.Message());
    }
}

// The files whose findings have fixes that --fix makes, in the order they
// were checked; a file that --fix leaves alone (another encoding, a NUL) is
// left out, and so is an enciphered file not looked into, which has none.
class TFixableFiles : public check::TFindingSink {
public:
    explicit TFixableFiles(const check::TFixOptions& options) : options_(options) {}

    // A file gets its entry at its first finding, so entries keep checking order. Both flags are
    // sticky ors: one blocking finding excludes the file, however many fixable findings it has.
    void Report(const check::TFinding& finding) override {
        auto entry = std::ranges::find(entries_, finding.file, &TEntry::file);
        if (entry == entries_.end()) entry = entries_.insert(entries_.end(), {finding.file, false, false});
        entry->fixes = entry->fixes || check::FixApplies(finding, options_);
        entry->blocked = entry->blocked || check::FixBlocks(finding);
    }
    // This pass prints nothing for a path it cannot read; the reporting pass checks the same paths
    // afterwards.
    void Unreadable(const std::string& /*message*/) override {}

    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        for (const TEntry& entry : entries_)
            if (entry.fixes && !entry.blocked) files.push_back(entry.file);
        return files;
    }

private:
    struct TEntry {
        std::filesystem::path file;
        bool fixes;
        bool blocked;
    };
    // Held by reference, so the options must outlive this object, as they do inside Fix.
    const check::TFixOptions& options_;
    std::vector<TEntry> entries_;
};

// Makes the fixes, saying what changed in each file, before the check that
// shows what is left.
void Fix(const std::vector<std::string>& paths, const check::TFixOptions& options) {
    // The first pass's sink prints nothing, so each finding is shown only once, by the check that
    // follows.
    TFixableFiles fixable(options);
    check::TPersonalityCheck first(fixable, options.key);
    for (const std::string& path : paths) first.CheckPath(PathFromUtf8(path));
    // Called for each changed file with its number of fixes; the line names the file, that count
    // and its .bak backup.
    check::FixFiles(fixable.Files(), options, [](const std::filesystem::path& file, size_t fixes) {
        std::cout << FillText(kCheckFixedText, {check::ShownPath(file), std::to_string(fixes),
                                                check::ShownPath(ChangeFileExt(file, ".bak"))})
                  << "\n";
    });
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
        {"--fix", "",
         "まず機械的に直せるものをその場で直し、変えたファイルごとに .bak を残す:\n"
         "改行を CR LF に、バイトオーダーマークを削除、2.00 の書き方を 2.11 に、末尾の \\ を二重に。\n"
         "暗号化されたファイルは --key-file があるときだけ"},
        {"--fix-gif", "", "--fix とともに、.gif で終わる名前も .bmp に"},
    },
};

int CheckCommand(const std::vector<std::string>& args) {
    const TArguments parsed(args, kCheckUsage);
    if (parsed.Positional().empty()) throw EUsage(std::string(kCheckNoPathText));
    const TFormat format = ParseFormat(parsed.Value("--format"));
    if (parsed.Has("--fix-gif") && !parsed.Has("--fix")) throw EUsage(std::string(kCheckFixGifAloneText));
    // Fix prints plain lines to standard output, which would break the single JSON document.
    if (parsed.Has("--fix") && format == TFormat::Json) throw EUsage(std::string(kCheckFixJsonText));
    check::TFixOptions options;
    // The key is read before Fix, so both the fixing pass and the reporting pass use it.
    if (const std::string* keyFile = parsed.Value("--key-file")) options.key = KeyOrUsage(*keyFile);
    options.gif = parsed.Has("--fix-gif");
    if (parsed.Has("--fix")) Fix(parsed.Positional(), options);
    const std::unique_ptr<TCheckOutput> sink = MakeOutput(format);
    // The key is moved out only after Fix has used it; options is not read again.
    check::TPersonalityCheck check(*sink, std::move(options.key));
    for (const std::string& path : parsed.Positional()) check.CheckPath(PathFromUtf8(path));
    sink->Finish(check.FilesChecked());
    // Unreadable files decide first: one unreadable file gives the usage status even when errors
    // were found. Notes alone never fail the run.
    if (sink->Files(check::TFileStatus::Unreadable) > 0) return kExitUsage;
    return sink->Count(TSeverity::Error) + sink->Count(TSeverity::Warning) > 0 ? kExitFailed : kExitDone;
}

}  // namespace orbel::cli

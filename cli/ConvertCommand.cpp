#include "ConvertCommand.h"

#include <iostream>

#include "Arguments.h"
#include "Console.h"
#include "ConversionRun.h"
#include "ExitStatus.h"
#include "Paths.h"
#include "ProgramFolder.h"
#include "Settings.h"

namespace fs = std::filesystem;

namespace orbel::cli {

namespace {

// Conversion host services on the terminal: the log and the closing message
// go to standard output; the confirmation is --yes or a question on the
// terminal, and Cancel when nobody can answer it.
class TConsoleConversionHost : public TConversionHost {
public:
    TConsoleConversionHost(fs::path basicFile, bool replaceGif, bool assumeYes, fs::path programFolder)
        : basicFile_(std::move(basicFile)),
          replaceGif_(replaceGif),
          assumeYes_(assumeYes),
          programFolder_(std::move(programFolder)) {}

    std::optional<fs::path> ChooseBasicFile() override { return basicFile_; }
    bool ReplaceGifWithBmp() override { return replaceGif_; }
    void Log(const std::string& entry) override { PrintText(std::cout, entry); }
    bool Confirm(const std::string& text) override {
        if (assumeYes_) return true;
        if (!StdinIsTerminal()) return false;
        PrintText(std::cout, text);
        return AskYesNo("[y/N] ");
    }
    void ShowMessage(const std::string& text) override { PrintText(std::cout, text); }
    fs::path ProgramFolder() override { return programFolder_; }

private:
    fs::path basicFile_;
    bool replaceGif_;
    bool assumeYes_;
    fs::path programFolder_;
};

// --program-folder, or the folder the rule gives. Settings problems are
// reported and the run goes on without what they spoil.
fs::path ChosenProgramFolder(const std::string* option) {
    if (option) return *option;
    const TProgramFolder folder = TProgramFolder::ForExecutable(ExecutableFolder(), SettingsFilePath());
    if (!folder.SettingsProblems().empty()) PrintText(std::cerr, folder.SettingsProblems());
    if (folder.Folder()) return *folder.Folder();
    const std::string file = folder.SettingsFile() ? DisplayPath(*folder.SettingsFile()) : "(なし)";
    throw EUsage("書き込み先のプログラムフォルダが決まっていません (このプログラムのフォルダ " +
                 DisplayPath(ExecutableFolder()) +
                 " には書き込みません)。--program-folder DIR で指定するか、ウィンドウのメニュー「設定」→"
                 "「プログラムフォルダの選択」で選ぶか、設定ファイル " +
                 file + " に " + kProgramFolderKey + "=DIR の行を書いてください");
}

}  // namespace

int ConvertCommand(const std::vector<std::string>& args) {
    const TArguments parsed(args, {"--yes", "--keep-gif"}, {"--program-folder"});
    if (parsed.Positional().size() != 1) throw EUsage("人格基本ファイルを一つ指定してください");
    TConsoleConversionHost host(parsed.Positional()[0], !parsed.Has("--keep-gif"), parsed.Has("--yes"),
                                ChosenProgramFolder(parsed.Value("--program-folder")));
    switch (ConversionRun(host)) {
        case TConversionOutcome::Written:
            return kExitDone;
        case TConversionOutcome::Cancelled:
            return kExitNotConfirmed;
        case TConversionOutcome::Stopped:
            return kExitFailed;
    }
    return kExitFailed;
}

}  // namespace orbel::cli

#include "cli/ConvertCommand.h"

#include <iostream>

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "convert/ConversionRun.h"
#include "convert/LogBuffer.h"
#include "platform/FileErrors.h"
#include "platform/NativePath.h"
#include "settings/ProgramFolder.h"
#include "settings/Settings.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel::cli {

namespace {

// Conversion host services on the terminal: the log and the closing message
// go to standard output, the log gathered into large writes; the
// confirmation is --yes or a question of our own on the terminal (the run's
// speaks of the window's button), and Cancel when nobody can answer it.
class TConsoleConversionHost : public TConversionHost {
public:
    explicit TConsoleConversionHost(bool assumeYes) : assumeYes_(assumeYes) {}

    void Log(const std::string& entry) override { log_.Add(entry); }
    void FlushLog() override { log_.Flush(); }
    bool Confirm(const std::string& /*text*/) override {
        if (assumeYes_) return true;
        if (!StdinIsTerminal()) return false;
        PrintText(std::cout, std::string(kConvertQuestionText));
        return AskYesNo(std::string(kYesNoPromptText));
    }
    void ShowMessage(const std::string& text) override { PrintText(std::cout, text); }

private:
    bool assumeYes_;
    TLogBuffer log_{[](const std::string& entries) { PrintText(std::cout, entries); }};
};

// --program-folder, or the folder the rule gives. Settings problems are
// reported and the run goes on without what they spoil. An empty option (an
// unset variable in a script) would name the current folder: refused.
fs::path ChosenProgramFolder(const std::string* option) {
    if (option && option->empty()) throw EUsage(std::string(kEmptyProgramFolderText));
    if (option) return PathFromUtf8(*option);
    const TProgramFolder folder = TProgramFolder::ForExecutable(ExecutableFolder(), SettingsFilePath());
    if (!folder.SettingsProblems().empty()) PrintText(std::cerr, folder.SettingsProblems());
    if (folder.Folder()) return *folder.Folder();
    const std::string file =
        folder.SettingsFile() ? DisplayPath(*folder.SettingsFile()) : std::string(kNoSettingsFileText);
    throw EUsage(FillText(kNoProgramFolderText, {DisplayPath(ExecutableFolder()), file, kProgramFolderKey}));
}

}  // namespace

const TCommandUsage kConvertUsage = {
    "convert",
    "BASIC_FILE",
    "2.00 の人格を 2.11 の形式に変換し、プログラムフォルダに書き出します。",
    {{"--yes", "", "確認せずに書き出す"},
     {"--keep-gif", "", "画像ファイル名の .gif をそのままにする (既定では .bmp に置換)"},
     {"--program-folder", "DIR",
      "書き出し先。既定では、このプログラムのフォルダが書き込めて\n"
      "インストール先でなければそこ、そうでなければウィンドウで選んだフォルダ\n"
      "(orbel --help が示す設定ファイルの program-folder=DIR)"}},
};

int ConvertCommand(const std::vector<std::string>& args) {
    const TArguments parsed(args, kConvertUsage);
    if (parsed.Positional().size() != 1) throw EUsage(std::string(kOneBasicFileText));
    const TConversionRequest request{.basicFile = PathFromUtf8(parsed.Positional()[0]),
                                     .replaceGifWithBmp = !parsed.Has("--keep-gif"),
                                     .programFolder = ChosenProgramFolder(parsed.Value("--program-folder"))};
    TConsoleConversionHost host(parsed.Has("--yes"));
    switch (ConversionRun(request, host)) {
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

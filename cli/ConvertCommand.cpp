#include "ConvertCommand.h"

#include <iostream>

#include "Arguments.h"
#include "Console.h"
#include "ConversionRun.h"
#include "ExitStatus.h"
#include "Paths.h"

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

}  // namespace

int ConvertCommand(const std::vector<std::string>& args) {
    const TArguments parsed(args, {"--yes", "--keep-gif"}, {"--program-folder"});
    if (parsed.Positional().size() != 1) throw EUsage("人格基本ファイルを一つ指定してください");
    const std::string* folder = parsed.Value("--program-folder");
    TConsoleConversionHost host(parsed.Positional()[0], !parsed.Has("--keep-gif"), parsed.Has("--yes"),
                                folder ? fs::path(*folder) : ExecutableFolder());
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

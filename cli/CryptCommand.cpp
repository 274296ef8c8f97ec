#include "cli/CryptCommand.h"

#include <iostream>
#include <optional>

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/KeyFile.h"
#include "encrypt/CryptBatch.h"
#include "encrypt/FileList.h"
#include "platform/NativePath.h"
#include "text/FillText.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel::cli {

namespace {

// The batch's texts on standard output. The closing text is both status and
// message in the window; here it is printed once. A header the key does not
// make is deciphered only with --force, since nobody is asked here.
class TConsoleCryptHost : public TCryptBatchHost {
public:
    explicit TConsoleCryptHost(bool force) : force_(force) {}

    void ShowStatus(const std::string& text) override { PrintText(std::cout, text); }
    void ShowMessage(const std::string& /*text*/) override {}
    bool ConfirmKeyMismatch(const std::string& file) override {
        if (!force_) throw ECryptRefused(TCryptRefusal::KeyMismatch, FillText(kKeyMismatchNeedsForceText, {file}));
        return true;
    }

private:
    bool force_;
};

// The key never comes from an argument, where other users could read it in
// the process list: it is the first line of a key file (ReadKeyFile), or
// typed unechoed. Ended input gives no key at all, which is not the empty
// key of an empty line.
TAnsiText ReadKey(const std::string* keyFile) {
    if (keyFile) return ReadKeyFile(*keyFile);
    if (!StdinIsTerminal()) throw EUsage(std::string(kKeySourceText));
    const std::optional<std::string> key = ReadSecretLine(std::string(kKeyPromptText), kKeyLimit);
    if (!key) throw EUsage(std::string(kNoKeyText));
    return CryptKeyBytes(Utf8ToUtf16(*key));
}

std::vector<fs::path> ListedFiles(const TArguments& parsed) {
    std::vector<fs::path> files;
    if (const std::string* list = parsed.Value("--list")) files = LoadFileList(PathFromUtf8(*list));
    for (const auto& file : parsed.Positional()) files.push_back(PathFromUtf8(file));
    return files;
}

}  // namespace

const std::vector<TOptionUsage> kCryptOptions = {
    {"--key-file", "FILE",
     "鍵はこのファイルの 1 行目 (UTF-8。- なら標準入力)。\n"
     "指定しなければ端末で鍵を尋ねる"},
    {"--list", "LIST_FILE", "Encrypt ページが保存するファイルリスト。そのファイルを先に処理する"},
};

// Deciphering alone has a header to disagree with.
std::vector<TOptionUsage> DecryptOptions() {
    std::vector<TOptionUsage> options = kCryptOptions;
    options.push_back({"--force", "",
                       "1 行目がこの鍵のヘッダーと一致しないファイルも復号する\n"
                       "(別のヘッダー鍵を使うプログラムで暗号化したファイル)"});
    return options;
}

const TCommandUsage kEncryptUsage = {
    "encrypt", "[FILE ...]", "ファイルをその場で暗号化し、それぞれの .bak バックアップを残します。", kCryptOptions};
const TCommandUsage kDecryptUsage = {
    "decrypt", "[FILE ...]", "ファイルをその場で復号し、それぞれの .bak バックアップを残します。", DecryptOptions()};

int CryptCommand(TCryptMode mode, const std::vector<std::string>& args) {
    const TArguments parsed(args, mode == TCryptMode::Encipher ? kEncryptUsage : kDecryptUsage);
    const std::vector<fs::path> files = ListedFiles(parsed);
    const TAnsiText key = KeyForBatch(files, [&] { return ReadKey(parsed.Value("--key-file")); });
    TConsoleCryptHost host(parsed.Has("--force"));
    return RunCryptBatch(files, mode, key, host) == TBatchOutcome::Finished ? kExitDone : kExitFailed;
}

}  // namespace orbel::cli

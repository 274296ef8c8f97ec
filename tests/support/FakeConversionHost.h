#pragma once
// A conversion host that answers from a script and records what it was told.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionRun.h"

namespace orbel::test {

class FakeConversionHost : public TConversionHost {
public:
    std::optional<std::filesystem::path> chosen;
    bool replaceGif = true;
    bool confirm = true;
    std::filesystem::path programFolder;

    std::vector<std::string> log;
    std::vector<std::string> confirmations;
    std::vector<std::string> messages;

    std::optional<std::filesystem::path> ChooseBasicFile() override { return chosen; }
    bool ReplaceGifWithBmp() override { return replaceGif; }
    void Log(const std::string& entry) override { log.push_back(entry); }
    bool Confirm(const std::string& text) override {
        confirmations.push_back(text);
        return confirm;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::filesystem::path ProgramFolder() override { return programFolder; }
};

}  // namespace orbel::test

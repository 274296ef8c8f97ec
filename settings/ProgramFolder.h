#pragma once
// Where conversions write. A portable copy, whose executable's folder is
// writable and is not the folder the program is installed into, writes into
// that folder. An installed copy writes into the folder the user chose, kept
// in the settings file.
#include <filesystem>
#include <optional>
#include <string>

namespace orbel {

class TProgramFolder {
public:
    // Always `folder`: a portable copy, or a folder given for one run.
    // NOLINTNEXTLINE(google-explicit-constructor): a plain folder is the usual case, taken where a rule is
    TProgramFolder(std::filesystem::path folder);

    // The rule for the program whose executable lies in `executableFolder`.
    // An installed copy reads `settingsFile` (none when the system names no
    // configuration folder); a portable copy never reads it.
    static TProgramFolder ForExecutable(const std::filesystem::path& executableFolder,
                                        std::optional<std::filesystem::path> settingsFile);

    // True when the folder is the user's choice rather than a fixed one.
    bool IsUserChoice() const { return userChoice_; }
    // Nothing while the user has not chosen one.
    const std::optional<std::filesystem::path>& Folder() const { return folder_; }
    const std::optional<std::filesystem::path>& SettingsFile() const { return settingsFile_; }
    // What was wrong with the settings file when it was read; empty when nothing.
    const std::string& SettingsProblems() const { return settingsProblems_; }

    // Takes `folder` for the rest of the run and saves it in the settings
    // file. Throws the settings file's errors, the folder is taken anyway.
    void Choose(const std::filesystem::path& folder);

private:
    TProgramFolder() = default;

    std::optional<std::filesystem::path> folder_;
    bool userChoice_ = false;
    std::optional<std::filesystem::path> settingsFile_;
    std::string settingsProblems_;
};

// True when the executable's folder is the one the program is installed into
// (the build's installation folder for programs).
bool IsInstalledFolder(const std::filesystem::path& executableFolder);

}  // namespace orbel

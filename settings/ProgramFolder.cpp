/*
 * Picks where output goes: a writable executable folder that is not the installed one is used
 * directly; otherwise the folder is the user's, read from the settings file when one is named,
 * with that file's read problems kept.
 */
#include "settings/ProgramFolder.h"

#include "platform/UserFolders.h"
#include "settings/Settings.h"
#include "settings/SettingsTexts.h"
#include "text/Exception.h"

namespace fs = std::filesystem;

namespace orbel {

TProgramFolder::TProgramFolder(fs::path folder) : folder_(std::move(folder)) {}

TProgramFolder TProgramFolder::ForExecutable(const fs::path& executableFolder, std::optional<fs::path> settingsFile) {
    if (IsWritableFolder(executableFolder) && !IsInstalledFolder(executableFolder)) return {executableFolder};
    TProgramFolder chosen;
    chosen.userChoice_ = true;
    chosen.settingsFile_ = std::move(settingsFile);
    if (chosen.settingsFile_) {
        TSettings settings = ReadSettings(*chosen.settingsFile_);
        chosen.folder_ = std::move(settings.programFolder);
        chosen.settingsProblems_ = std::move(settings.problems);
    }
    return chosen;
}

void TProgramFolder::Choose(const fs::path& folder) {
    // Set before the check below, so the folder holds for the rest of the run even when saving
    // throws.
    folder_ = folder;
    if (!settingsFile_) throw Exception(std::string(kNoSettingsFolderText));
    SaveProgramFolder(*settingsFile_, folder);
}

bool IsInstalledFolder(const fs::path& executableFolder) {
    std::error_code ec;
    // With an error code, equivalent returns false instead of throwing, for instance when either
    // folder does not exist.
    return fs::equivalent(executableFolder, fs::path(ORBEL_INSTALLED_BINDIR), ec);
}

}  // namespace orbel

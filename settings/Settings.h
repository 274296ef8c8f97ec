#pragma once
// The user's settings, one file shared by the window and the command line:
// UTF-8 text of "key=value" lines, with blank lines and lines starting with
// "#" ignored. The one key the program reads is "program-folder", an
// absolute path. A file that cannot be read or holds more than 64 KiB is
// reported and left out whole, before it is read; of the lines that cannot
// be understood the first few are reported and the rest counted, and the
// other lines still count.
#include <filesystem>
#include <optional>
#include <string>

namespace orbel {

constexpr const char* kProgramFolderKey = "program-folder";

struct TSettings {
    std::optional<std::filesystem::path> programFolder;
    // What was wrong with the file, one line per fault (LF between them);
    // empty when nothing.
    std::string problems;
};

// <the user's configuration folder>/orbel-utilities/settings, or nothing
// when the system names no configuration folder.
std::optional<std::filesystem::path> SettingsFilePath();

// A missing file gives empty settings and no problem. Never throws for the
// file's state or content.
TSettings ReadSettings(const std::filesystem::path& file);

// Sets the program folder in the file, creating the file and its folder when
// missing. Every other line stays as it was. Throws EFCreateError when the
// file cannot be written, and EFOpenError when it exists but cannot be read
// (it is then left alone rather than replaced by a file without its lines).
void SaveProgramFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace orbel

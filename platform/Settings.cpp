/*
 * Reads and updates the settings file of key=value lines, where only the program folder key is
 * acted on. Each fault found while reading is added to one problems text, so a bad file still
 * yields settings. SaveProgramFolder rewrites the file through the same line splitting, keeping
 * every other line as it was.
 */
#include "Settings.h"

#include <string_view>
#include <vector>

#include "Exception.h"
#include "FileIO.h"
#include "FillText.h"
#include "NativePath.h"
#include "PlatformTexts.h"
#include "UserFolders.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

// The file's lines without their line ends (LF or CR LF).
std::vector<std::string> SplitSettingsLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A last line without LF still counts, and a final LF adds no empty line: "a\r\nb" gives "a"
    // and "b", while "a\n" gives only "a".
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool IsIgnoredLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    // Blank lines, lines of only spaces or tabs, and lines whose first other character is '#' are
    // skipped.
    return first == std::string_view::npos || line[first] == '#';
}

// The key of a "key=value" line, or nothing when the line is not one.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const size_t equals = line.find('=');
    // The key is not trimmed, so spaces before '=' belong to it; a line starting with '=' has no
    // key.
    if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
    return line.substr(0, equals);
}

bool IsProgramFolderLine(std::string_view line) {
    return KeyOf(line) == std::string_view(kProgramFolderKey);
}

// `text` is one of the settings problems of PlatformTexts.h; `line` counts from 1.
void AddProblem(TSettings& settings, std::string_view text, const fs::path& file, size_t line = 0) {
    // Problems are joined by line breaks, each text filled with the displayed file as %1 and the
    // line number as %2 (0 when the fault is the whole file's).
    if (!settings.problems.empty()) settings.problems += "\n";
    settings.problems += FillText(text, {DisplayPath(file), std::to_string(line)});
}

}  // namespace

std::optional<fs::path> SettingsFilePath() {
    const std::optional<fs::path> config = UserConfigFolder();
    if (!config) return std::nullopt;
    return *config / "orbel-utilities" / "settings";
}

TSettings ReadSettings(const fs::path& file) {
    TSettings settings;
    std::error_code ec;
    // A missing file gives empty settings and no problem; an error while asking goes on to the
    // read, which then reports it.
    if (!fs::exists(file, ec) && !ec) return settings;
    std::string bytes;
    try {
        bytes = ReadFileBytes(file);
    } catch (const Exception&) {
        AddProblem(settings, kSettingsUnreadableText, file);
        return settings;
    }
    // A NUL byte marks the file as not text, and none of its lines are read.
    if (bytes.find('\0') != std::string::npos) {
        AddProblem(settings, kSettingsNotTextText, file);
        return settings;
    }
    const std::vector<std::string> lines = SplitSettingsLines(bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsIgnoredLine(line)) continue;
        if (!KeyOf(line)) {
            AddProblem(settings, kSettingsNotNameValueText, file, i + 1);
        } else if (IsProgramFolderLine(line)) {
            // The value is everything after the first '=', untrimmed; when the key repeats, the
            // last absolute folder wins.
            const fs::path folder = PathFromUtf8(std::string_view(line).substr(line.find('=') + 1));
            if (folder.is_absolute())
                settings.programFolder = folder;
            else
                AddProblem(settings, kSettingsFolderNotAbsoluteText, file, i + 1);
        }
    }
    return settings;
}

void SaveProgramFolder(const fs::path& file, const fs::path& folder) {
    std::vector<std::string> lines;
    std::error_code ec;
    // When existence cannot be told, the file is read anyway; a read failure throws out of here
    // before anything is written.
    if (fs::exists(file, ec) || ec) lines = SplitSettingsLines(ReadFileBytes(file));
    const std::string entry = std::string(kProgramFolderKey) + "=" + PathToUtf8(folder);
    bool replaced = false;
    std::string text;
    for (const std::string& line : lines) {
        const bool isEntry = IsProgramFolderLine(line);
        // The first entry takes the new folder in its place, so the line order stays as it was.
        if (isEntry && replaced) continue;  // older repeats would say nothing: the first one now holds the folder
        text += (isEntry ? entry : line) + "\n";
        replaced = replaced || isEntry;
    }
    if (!replaced) text += entry + "\n";
    // Errors are ignored here; only the write reports failure.
    fs::create_directories(file.parent_path(), ec);
    WriteFileAtomically(file, text);
}

}  // namespace orbel

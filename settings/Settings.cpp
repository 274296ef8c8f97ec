#include "settings/Settings.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/NativePath.h"
#include "platform/UserFolders.h"
#include "settings/SettingsTexts.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

// A settings file holds a few short lines; anything larger is not one, and
// is refused before it is read.
constexpr std::uintmax_t kSettingsLimit = std::uintmax_t{64} << 10;

// The line problems reported one by one; the rest are counted in one message.
constexpr size_t kShownLineProblems = 3;

// The file's lines without their line ends (LF or CR LF), as views into
// `bytes`.
std::vector<std::string_view> SplitSettingsLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsIgnoredLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// The key of a "key=value" line, or nothing when the line is not one.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const size_t equals = line.find('=');
    if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
    return line.substr(0, equals);
}

bool IsProgramFolderLine(std::string_view line) {
    return KeyOf(line) == std::string_view(kProgramFolderKey);
}

// `text` is one of the settings problems of SettingsTexts.h; `number` a line
// (counting from 1) or a count of lines.
void AddProblem(TSettings& settings, std::string_view text, const fs::path& file, size_t number = 0) {
    if (!settings.problems.empty()) settings.problems += "\n";
    settings.problems += FillText(text, {DisplayPath(file), std::to_string(number)});
}

// Reports the first few problems of the lines, then how many more there were,
// so that a file of junk gives a few messages rather than one per line.
class TLineProblems {
public:
    TLineProblems(TSettings& settings, const fs::path& file) : settings_(settings), file_(file) {}
    ~TLineProblems() {
        if (unshown_ > 0) AddProblem(settings_, kSettingsMoreProblemsText, file_, unshown_);
    }
    TLineProblems(const TLineProblems&) = delete;
    TLineProblems& operator=(const TLineProblems&) = delete;

    void Add(std::string_view text, size_t line) {
        if (shown_ < kShownLineProblems) {
            AddProblem(settings_, text, file_, line);
            ++shown_;
        } else {
            ++unshown_;
        }
    }

private:
    TSettings& settings_;
    const fs::path& file_;
    size_t shown_ = 0;
    size_t unshown_ = 0;
};

// The whole file, bounded by the limit.
std::string ReadSettingsBytes(const fs::path& file) {
    return ReadFileBytes(file, kSettingsLimit);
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
    if (!fs::exists(file, ec) && !ec) return settings;
    std::string bytes;
    try {
        bytes = ReadSettingsBytes(file);
    } catch (const ETooLarge&) {
        AddProblem(settings, kSettingsTooLargeText, file);
        return settings;
    } catch (const Exception&) {
        AddProblem(settings, kSettingsUnreadableText, file);
        return settings;
    }
    if (bytes.find('\0') != std::string::npos) {
        AddProblem(settings, kSettingsNotTextText, file);
        return settings;
    }
    const std::vector<std::string_view> lines = SplitSettingsLines(bytes);
    TLineProblems problems(settings, file);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (IsIgnoredLine(line)) continue;
        if (!KeyOf(line)) {
            problems.Add(kSettingsNotNameValueText, i + 1);
        } else if (IsProgramFolderLine(line)) {
            const fs::path folder = PathFromUtf8(line.substr(line.find('=') + 1));
            if (folder.is_absolute())
                settings.programFolder = folder;
            else
                problems.Add(kSettingsFolderNotAbsoluteText, i + 1);
        }
    }
    return settings;
}

void SaveProgramFolder(const fs::path& file, const fs::path& folder) {
    std::string bytes;
    std::error_code ec;
    if (fs::exists(file, ec) || ec) bytes = ReadSettingsBytes(file);
    const std::string entry = std::string(kProgramFolderKey) + "=" + PathToUtf8(folder);
    bool replaced = false;
    std::string text;
    for (const std::string_view line : SplitSettingsLines(bytes)) {
        const bool isEntry = IsProgramFolderLine(line);
        if (isEntry && replaced) continue;  // older repeats would say nothing: the first one now holds the folder
        text.append(isEntry ? std::string_view(entry) : line).append("\n");
        replaced = replaced || isEntry;
    }
    if (!replaced) text += entry + "\n";
    fs::create_directories(file.parent_path(), ec);
    WriteFileAtomically(file, text);
}

}  // namespace orbel

#pragma once
// The check-up of a converted personality: control files, the data files
// they name and any other data files, read a line at a time, each finding
// handed to the sink as it is found.
#include <filesystem>
#include <optional>
#include <set>

#include "check/Finding.h"
#include "text/AnsiText.h"

namespace orbel::check {

// A name ending in ".obc", in any letter case.
bool IsControlFile(const std::filesystem::path& path);

class TPersonalityCheck {
public:
    // With a key, enciphered data files are deciphered in memory and checked
    // like the others; without one, each gets one note.
    TPersonalityCheck(TFindingSink& sink, std::optional<TAnsiText> key);

    // A control file (".obc", with the data files it names), a folder (every
    // control file in it) or a data file. A file that cannot be read goes to
    // the sink's Unreadable; the check of the others goes on. Each file
    // looked at goes to the sink's FileDone after its findings.
    void CheckPath(const std::filesystem::path& path);

    // The files looked at so far, each counted once.
    size_t FilesChecked() const { return visited_.size(); }

private:
    void CheckFolder(const std::filesystem::path& folder);
    void CheckControlFile(const std::filesystem::path& path);
    void CheckDataFile(const std::filesystem::path& path);
    template <class Work>
    void Guarded(const std::filesystem::path& path, Work&& work);
    bool FirstVisit(const std::filesystem::path& path);

    TFindingSink& sink_;
    std::optional<TAnsiText> key_;
    std::set<std::filesystem::path> visited_;  // each file is checked once
};

}  // namespace orbel::check

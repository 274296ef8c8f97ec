#pragma once
// Everything under a folder at one moment, to compare before and after a run.
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/TempFolder.h"

namespace orbel::test {

// Every entry under a folder: file bytes, "-> target" for a link, "<folder>".
using TSnapshot = std::map<std::string, std::string>;

inline TSnapshot Snapshot(const std::filesystem::path& folder) {
    TSnapshot entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else
            entries[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return entries;
}

}  // namespace orbel::test

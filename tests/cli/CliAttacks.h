#pragma once
// What the attack tests share: what a folder holds, to compare before and
// after a run (every entry under it, a file's bytes, "-> target" for a link,
// "<folder>" for a folder), whether a name is one of the program's
// temporaries, and a text long enough that a run can be caught writing it.
#include <filesystem>
#include <map>
#include <string>

#include "TempFolder.h"

namespace orbel::test {

using TSnapshot = std::map<std::string, std::string>;

inline TSnapshot Snapshot(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    TSnapshot entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else
            entries[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return entries;
}

inline bool IsTemporary(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return name.starts_with(".orbel-") && name.ends_with(".tmp");
}

inline std::string BigText(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " of a long personality file\r\n";
    return text;
}

}  // namespace orbel::test

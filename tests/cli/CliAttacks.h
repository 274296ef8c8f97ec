#pragma once
// What the attack tests share: what a folder holds (FolderSnapshot.h),
// whether a name is one of the program's temporaries, and a text long
// enough that a run can be caught writing it.
#include <filesystem>
#include <string>

#include "tests/support/FolderSnapshot.h"

namespace orbel::test {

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

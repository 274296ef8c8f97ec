#pragma once
// Whole-file reads and writes. A write never leaves a half-written file: the
// bytes go to a temporary file in the same folder (see TTemporaryFile), which
// then replaces the target by rename.
#include <filesystem>
#include <string>
#include <string_view>

namespace orbel {

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::filesystem::path& path);

// Throws EFOpenError when the file is missing, is a folder or cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// How a write treats the name it is given.
struct TWriteRules {
    // A link at the name is written through to its target (a name the user
    // chose), or refused (a name the program made up, such as a backup's).
    bool followLink = true;
    // The file whose permissions, owner and group the written file takes;
    // empty: those of the file it replaces, or a new file's defaults.
    std::filesystem::path permissionsOf;
};

// Creates or replaces the file. Throws EFCreateError when it cannot be created
// or replaced (missing or read-only folder, a file this user may not write, a
// folder of that name, a link the rules refuse, a link loop, a name too long
// for its file system) and EWriteError when the write stops short; either way
// the target is left as it was and no temporary file remains.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const TWriteRules& rules = {});

// True when the name is a symbolic link, whatever it leads to.
bool IsLink(const std::filesystem::path& path);

// True when resolving the path runs into a loop of links.
bool HasLinkLoop(const std::filesystem::path& path);

}  // namespace orbel

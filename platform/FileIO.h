#pragma once
// Whole-file reads and writes. A write never leaves a half-written file: the
// bytes go to a temporary file in the same folder (see TTemporaryFile), which
// then replaces the target by rename.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orbel {

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::filesystem::path& path);

// The most bytes of input any command takes into memory at once: one file
// read whole, or one line read alone.
inline constexpr std::uintmax_t kInputLimit = std::uintmax_t{1} << 30;

// Throws EFOpenError when the file is missing, is a folder or cannot be read,
// and ETooLarge when it holds more than `limit` bytes: a file of known size
// is refused before it is read, one whose size cannot be known beforehand
// (the kernel's files under /proc) once the limit is passed.
std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t limit = kInputLimit);

// As ReadFileBytes, but reading stops within a few kilobytes after the first
// NUL byte, which ends a text: the bytes returned end with that block.
std::string ReadFileUpToNul(const std::filesystem::path& path, std::uintmax_t limit = kInputLimit);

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

#pragma once
// Whether two names are one file, decided as the system decides it. A name
// that exists is the file it leads to: two such names are one file when the
// system gives them one identity (device and file number on POSIX, volume
// serial and file index on Windows), whatever their spelling or links. A name
// that does not exist yet (an output, a backup) is compared as the file
// system compares names: byte for byte on POSIX, without regard to letter
// case on Windows, where Talk.txt and talk.txt are one file.
#include <filesystem>
#include <optional>

#include "platform/FileIdentity.h"

namespace orbel {

// The name as the file system compares names: absolute, its links and "."
// and ".." resolved as far as they exist, and on Windows in upper case by
// the system's own file-name casing, so that two names of one file that
// differ only in letter case give one key.
std::filesystem::path NameKey(const std::filesystem::path& path);

// The path in the letter case names are compared in: itself on POSIX, upper
// case on Windows. Each system has its own, in its NativePath.cpp.
std::filesystem::path FoldNameCase(const std::filesystem::path& path);

// True when the two names are one file: by identity when both exist, by
// their keys otherwise.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// What SameFile asks of one name, asked once, for a name compared with many
// (every listed file with every other): the file's identity when it exists,
// and its NameKey.
struct TSameness {
    std::optional<TFileIdentity> identity;
    std::filesystem::path key;
};
TSameness SamenessOf(const std::filesystem::path& path);
// SameFile's rule on what was asked.
bool SameFile(const TSameness& a, const TSameness& b);

}  // namespace orbel

#pragma once
// What tells a file apart from another that has taken its name since it was
// read: the file system's number for it, and the size and modification time
// that any write to its data moves. The change time is not used: giving the
// data a second name, as a backup does, moves it too. Each system has its
// own implementation file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace orbel {

struct TFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t fileNumber = 0;
    std::uint64_t size = 0;
    std::int64_t modificationTime = 0;  // the system's own units, compared only
    std::uint64_t links = 0;            // how many names the data has

    // The same file, its data unchanged; the number of names may differ.
    bool Unchanged(const TFileIdentity& other) const {
        return device == other.device && fileNumber == other.fileNumber && size == other.size &&
               modificationTime == other.modificationTime;
    }
};

// The file at the path, a link there followed; nothing when it cannot be
// asked (a missing file).
std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& path);

// The open file itself, whatever name it has now.
std::optional<TFileIdentity> IdentityOf(std::FILE* file);

}  // namespace orbel

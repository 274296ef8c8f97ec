/*
 * Turns stat results into a TFileIdentity, for a path or an open FILE: device and inode tell files
 * apart, with size, link count and modification time alongside. A failed call, or a null FILE,
 * gives nothing.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace orbel {

namespace {

TFileIdentity FromStatus(const struct stat& status) {
    TFileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.fileNumber = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    // Nanoseconds since the epoch: 2 s and 5 ns give 2'000'000'005.
    identity.modificationTime =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    identity.links = static_cast<std::uint64_t>(status.st_nlink);
    return identity;
}

}  // namespace

std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FromStatus(status);
}

std::optional<TFileIdentity> IdentityOf(std::FILE* file) {
    struct stat status {};
    if (!file || ::fstat(::fileno(file), &status) != 0) return std::nullopt;
    return FromStatus(status);
}

}  // namespace orbel

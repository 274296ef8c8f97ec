/*
 * Finds a path that names the folder a handle holds, checked by device and inode against the open
 * descriptor. The process's /proc entry for the descriptor is tried first, then the handle's
 * recorded path; the result is empty when neither matches or fstat fails.
 */
#include "platform/HeldFolderName.h"

#include <sys/stat.h>

#include <string>

namespace fs = std::filesystem;

namespace orbel {

namespace {

bool LeadsTo(const fs::path& name, const struct stat& held) {
    struct stat named {};
    return ::stat(name.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

fs::path NameOfHeldFolder(const TFolderHandle& folder) {
    struct stat held {};
    if (::fstat(static_cast<int>(folder.Native()), &held) != 0) return {};
    fs::path own = "/proc/self/fd/" + std::to_string(folder.Native());
    if (LeadsTo(own, held)) return own;
    // Without /proc, the folder's name, which the caller uses at once.
    const fs::path& name = folder.Path().empty() ? fs::path(".") : folder.Path();
    return LeadsTo(name, held) ? name : fs::path();
}

}  // namespace orbel

/*
 * Opens folders as descriptors so that later lookups go through a held folder rather than through
 * its name. Open starts from a path and follows a link there. Sub opens a child beneath an open
 * handle, making it first when asked, and refuses a link as the child's last part. Each handle
 * owns its descriptor and closes it when destroyed or overwritten by a move.
 */
#include "platform/FolderHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace orbel {

namespace {

enum class TLastLink { Follow, Refuse };

// O_NOFOLLOW refuses a link in the last place; O_DIRECTORY anything but a
// folder.
int OpenFolderAt(int parent, const char* name, TLastLink lastLink) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (lastLink == TLastLink::Follow ? 0 : O_NOFOLLOW);
    return ::openat(parent, name, flags);
}

}  // namespace

std::optional<TFolderHandle> TFolderHandle::Open(const fs::path& path) {
    const int fd = OpenFolderAt(AT_FDCWD, path.empty() ? "." : path.c_str(), TLastLink::Follow);
    if (fd < 0) return std::nullopt;
    return TFolderHandle(path, fd);
}

std::optional<TFolderHandle> TFolderHandle::Sub(const fs::path& name, TIfMissing ifMissing) const {
    const int parent = static_cast<int>(handle_);
    // EEXIST is no failure: the name already there is opened below, and a non-folder of that name
    // fails that open instead.
    if (ifMissing == TIfMissing::Make && ::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST)
        return std::nullopt;
    const int fd = OpenFolderAt(parent, name.c_str(), TLastLink::Refuse);
    if (fd < 0) return std::nullopt;
    return TFolderHandle(path_ / name, fd);
}

TFolderHandle::~TFolderHandle() {
    if (handle_ != kClosed) ::close(static_cast<int>(handle_));
}

TFolderHandle& TFolderHandle::operator=(TFolderHandle&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed) ::close(static_cast<int>(handle_));
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

}  // namespace orbel

#include "platform/FileSystem.h"

#include "platform/FileIdentity.h"
#include "platform/FileMetadata.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "platform/Signals.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

constexpr std::string_view kTemporaryPrefix = ".orbel-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 16;

// The name stays this short whatever the target's name, so it always fits.
std::string TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return std::string(kTemporaryPrefix) + digits + std::string(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size()) return false;
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
    const std::string_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

fs::path OpenableFolder(const fs::path& folder) {
    return folder.empty() ? fs::path(".") : folder;
}

// Gives the new file the owner, group and permissions of the model. An
// owner the process may not set is left as it is; the group is then tried
// alone, as a member of that group may set it.
void TakeOwnerAndMode(int fd, const struct stat& model) {
    if (::fchown(fd, model.st_uid, model.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), model.st_gid) != 0) {
        // Neither may be set: the file keeps this user's owner and group.
    }
    (void)::fchmod(fd, model.st_mode & 0777);
}

bool WriteEverything(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

// Copies the bytes of the file into the open temporary, a block at a time.
bool CopyInto(const fs::path& source, TTemporaryFile& temp) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string block(1 << 20, '\0');
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        if (!temp.Write(std::string_view(block).substr(0, static_cast<size_t>(got)))) {
            copied = false;
            break;
        }
    }
    ::close(fd);
    return copied;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary made in a held folder is named relative to it.
int AtFolder(std::intptr_t folder) {
    return folder >= 0 ? static_cast<int>(folder) : AT_FDCWD;
}

fs::path AtName(std::intptr_t folder, const fs::path& path) {
    return folder >= 0 ? path.filename() : path;
}

void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(OpenableFolder(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!IsTemporaryName(path.filename().native())) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // Unlocked, it was left by a process that is gone; the name must
        // still be that file, not one a running process made meanwhile.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
}

}  // namespace

void IgnoreFileSizeSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

bool MayWrite(const fs::path& path) {
    // A file without any write bit is read-only even to the superuser, whom
    // access() lets through, as the Windows attribute would make it.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool NameFits(const fs::path& path) {
    const long limit = ::pathconf(OpenableFolder(path.parent_path()).c_str(), _PC_NAME_MAX);
    return limit < 0 || path.filename().native().size() <= static_cast<size_t>(limit);
}

TTemporaryFile::TTemporaryFile(const fs::path& folder, const fs::path& model) {
    Create(folder, model);
}

TTemporaryFile::TTemporaryFile(const TFolderHandle& folder, const fs::path& model)
    : folder_(::fcntl(static_cast<int>(folder.Native()), F_DUPFD_CLOEXEC, 0)) {
    if (folder_ >= 0) Create(folder.Path(), model);
}

void TTemporaryFile::Create(const fs::path& folder, const fs::path& model) {
    struct stat modelStatus {};
    const bool hasModel = !model.empty() && ::stat(model.c_str(), &modelStatus) == 0;
    // Never more open than the final file, not even before it is written.
    const mode_t mode = hasModel ? modelStatus.st_mode & 0777 : 0666;
    for (int attempt = 0; attempt < 8 && handle_ < 0; ++attempt) {
        path_ = folder / TemporaryName();
        int fd = -1;
        int error = 0;
        // Made and noted as one, so that no interrupt comes between and
        // leaves the file behind unnoted.
        WithInterruptsDeferred([&] {
            fd = ::openat(AtFolder(folder_), AtName(folder_, path_).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            error = errno;
            if (fd >= 0) Hold(fd);
        });
        if (fd < 0) {
            if (error == EEXIST) continue;
            break;
        }
        (void)::flock(fd, LOCK_EX);
        if (hasModel) TakeOwnerAndMode(fd, modelStatus);
        if (hasModel && !CopyExtendedAttributes(model, fd)) {
            Discard();
            break;
        }
    }
}

void TTemporaryFile::Hold(std::intptr_t handle) {
    handle_ = handle;
    note_ = NoteTemporary(folder_ >= 0 ? folder_ : kNoFolderHandle, AtName(folder_, path_), handle_);
}

TTemporaryFile TTemporaryFile::LinkOrCopy(const fs::path& source, const fs::path& folder) {
    TTemporaryFile linked;
    linked.linked_ = true;
    const std::optional<TFileIdentity> identity = IdentityOf(source);
    const bool shared = identity && identity->links > 1;
    for (int attempt = 0; attempt < 8 && !shared; ++attempt) {
        linked.path_ = folder / TemporaryName();
        int fd = -1;
        int error = 0;
        // Made and noted as one, as Create does.
        WithInterruptsDeferred([&] {
            if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, linked.path_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                error = errno;
                return;
            }
            fd = ::open(linked.path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            error = errno;
            if (fd < 0)
                ::unlink(linked.path_.c_str());
            else
                linked.Hold(fd);
        });
        if (fd < 0) {
            if (error == EEXIST) continue;
            break;  // another file system, one without hard links, a file this user may not link: copied
        }
        // The lock is the user's file's own: never waited for, should another
        // program hold it. The folder's lock already keeps other runs away.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        return linked;
    }
    TTemporaryFile copy(folder, source);
    if (copy.IsOpen() && !CopyInto(source, copy)) return TTemporaryFile();
    return copy;
}

TTemporaryFile::~TTemporaryFile() {
    Discard();
    if (folder_ >= 0) ::close(static_cast<int>(folder_));
}

void TTemporaryFile::Discard() noexcept {
    if (handle_ < 0) return;
    ::close(static_cast<int>(std::exchange(handle_, -1)));
    ::unlinkat(AtFolder(folder_), AtName(folder_, path_).c_str(), 0);
    ForgetTemporary(std::exchange(note_, -1));
}

bool TTemporaryFile::Write(std::string_view bytes) {
    if (!bytes.empty()) synced_ = false;
    return handle_ >= 0 && WriteEverything(static_cast<int>(handle_), bytes);
}

TReplaceResult TTemporaryFile::Replace(const fs::path& target) {
    return ReplaceAt(AT_FDCWD, target);
}

TReplaceResult TTemporaryFile::Replace(const TFolderHandle& folder, const fs::path& name) {
    return ReplaceAt(folder.Native(), name);
}

// A hard link's descriptor is read-only, which fsync takes all the same.
bool TTemporaryFile::Sync() {
    if (handle_ < 0) return false;
    synced_ = synced_ || ::fsync(static_cast<int>(handle_)) == 0;
    return synced_;
}

TReplaceResult TTemporaryFile::Prepare() {
    if (handle_ < 0) return TReplaceResult::Failed;
    if (!prepared_ && !Sync()) return TReplaceResult::WriteFailed;
    prepared_ = true;
    return TReplaceResult::Replaced;
}

TReplaceResult TTemporaryFile::ReplaceAt(std::intptr_t folder, const fs::path& target) {
    if (const TReplaceResult prepared = Prepare(); prepared != TReplaceResult::Replaced) return prepared;
    const int fd = static_cast<int>(handle_);
    const fs::path name = AtName(folder_, path_);
    if (::renameat(AtFolder(folder_), name.c_str(), static_cast<int>(folder), target.c_str()) != 0)
        return errno == ENAMETOOLONG ? TReplaceResult::NameTooLong : TReplaceResult::Failed;
    // Renaming a file over another name of itself changes nothing.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && ::fstatat(AtFolder(folder_), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(opened, named))
        ::unlinkat(AtFolder(folder_), name.c_str(), 0);
    // Renamed, the file is the target now: closing it releases the lock.
    ForgetTemporary(note_);
    ::close(fd);
    handle_ = -1;
    return TReplaceResult::Replaced;
}

void TRemovedData::Free() noexcept {
    for (std::intptr_t& handle : handles_)
        if (handle >= 0) ::close(static_cast<int>(std::exchange(handle, -1)));
}

bool TRemovedData::RemoveName(const fs::path& path) noexcept {
    // Opened first, so that removing the name only takes it from its
    // folder; the data go with the last handle. Nothing is held of a link,
    // or of what cannot be opened for reading: it is freed with its name.
    const int handle = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    if (handle < 0) return removed;
    std::intptr_t* const free = std::find(handles_.begin(), handles_.end(), std::intptr_t{-1});
    if (removed && free != handles_.end()) {
        *free = handle;
    } else {
        ::close(handle);
    }
    return removed;
}

TFolderLocks::~TFolderLocks() {
    for (const std::intptr_t fd : handles_) ::close(static_cast<int>(fd));
}

TFolderLock TFolderLocks::Take(const fs::path& folder) {
    const int fd = ::open(OpenableFolder(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A lock needs the folder open; one that may be written into all the
    // same would be written unlocked.
    if (fd < 0)
        return ::access(OpenableFolder(folder).c_str(), W_OK | X_OK) == 0 ? TFolderLock::Unlockable
                                                                          : TFolderLock::Locked;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0) {
        for (const std::intptr_t held : handles_) {
            struct stat heldStatus {};
            if (::fstat(static_cast<int>(held), &heldStatus) == 0 && SameFile(opened, heldStatus)) {
                ::close(fd);
                return TFolderLock::Locked;
            }
        }
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? TFolderLock::Held : TFolderLock::Unlockable;
    }
    handles_.push_back(fd);
    RemoveStaleTemporaries(folder);
    return TFolderLock::Locked;
}

}  // namespace orbel

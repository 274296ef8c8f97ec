/*
 * Copies a model file's extended attributes onto an open descriptor, and tells whether a name
 * carries a flag that forbids replacing it. Each query opens the file read-only through
 * TReadOnlyFile, which closes it on leaving. ReadSized serves the xattr calls' pattern of asking
 * for the size, then for the bytes.
 */
#include "platform/FileMetadata.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#ifdef __linux__
#include <linux/fs.h>
#endif

namespace fs = std::filesystem;

namespace orbel {

namespace {

class TReadOnlyFile {
public:
    // O_NONBLOCK keeps the open from waiting, as it would on a FIFO with no writer.
    explicit TReadOnlyFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~TReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TReadOnlyFile(const TReadOnlyFile&) = delete;
    TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

bool NoAttributesKept() {
    // A file system without extended attributes has none to copy, which counts as success.
    return errno == ENOTSUP;
}

// Asked for the size first; one that grew meanwhile is asked again.
template <typename Ask>
bool ReadSized(std::string& into, Ask ask) {
    // ERANGE means the data grew between the two calls; after four tries, or on any other error,
    // the read fails.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ask(nullptr, 0);
        if (size < 0) return false;
        into.resize(static_cast<size_t>(size));
        const ssize_t got = ask(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

}  // namespace

bool CopyExtendedAttributes(const fs::path& model, std::intptr_t handle) {
    const TReadOnlyFile from(model);
    if (from.Fd() < 0) return false;
    // The handle is the target's file descriptor.
    const int to = static_cast<int>(handle);
    std::string names;
    if (!ReadSized(names, [&](char* data, size_t size) { return ::flistxattr(from.Fd(), data, size); }))
        return NoAttributesKept();
    std::string value;
    // The names follow each other, each ended by a NUL.
    for (size_t at = 0, end; (end = names.find('\0', at)) != std::string::npos; at = end + 1) {
        const char* const name = names.c_str() + at;
        if (!ReadSized(value, [&](char* data, size_t size) { return ::fgetxattr(from.Fd(), name, data, size); }))
            return false;
        // Attributes stop at the first failure; those set before it stay on the target.
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

TReplaceBlocker ReplaceBlockerOf(const fs::path& path) {
#ifdef __linux__
    const TReadOnlyFile file(path);
    int flags = 0;
    // An unopenable file or a failed ioctl counts as not protected.
    if (file.Fd() >= 0 && ::ioctl(file.Fd(), FS_IOC_GETFLAGS, &flags) == 0 &&
        (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0)
        return TReplaceBlocker::Protected;
#else
    (void)path;
#endif
    // No POSIX program can keep a name from being replaced by holding it open.
    return TReplaceBlocker::None;
}

}  // namespace orbel

#include "FileIO.h"

#include <cstdio>
#include <memory>
#include <random>

#include "Exception.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace orbel {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A file without any write permission is read-only, as the Windows attribute
// would make it; rename would otherwise replace it silently.
bool IsReadOnlyFile(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) return false;
    constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & kWrite) == fs::perms::none;
}

fs::path TemporarySibling(const fs::path& target) {
    static std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    fs::path name = target.filename();
    name += suffix;
    return target.parent_path() / name;
}

// Writes everything and flushes it to the disk; false on any failure.
bool WriteAll(std::FILE* f, std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) return false;
    if (std::fflush(f) != 0) return false;
#if defined(__unix__) || defined(__APPLE__)
    if (::fsync(fileno(f)) != 0) return false;
#endif
    return true;
}

}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string ReadFileBytes(const fs::path& path) {
    if (!FileExists(path)) throw EFOpenError(path);
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) throw EFOpenError(path);
    std::string bytes;
    // Sized once for the file as it stands, so the bytes are not copied again
    // as the string grows; a file that changes meanwhile is still read whole.
    std::error_code ec;
    if (const auto size = fs::file_size(path, ec); !ec) bytes.reserve(size);
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, got);
    if (std::ferror(f.get())) throw EFOpenError(path);
    return bytes;
}

void WriteFileAtomically(const fs::path& requested, std::string_view bytes) {
    std::error_code ec;
    // Writing through a link replaces the file it points at, not the link.
    const fs::path target = fs::is_symlink(requested, ec) ? fs::weakly_canonical(requested, ec) : requested;
    if (IsReadOnlyFile(target) || fs::is_directory(target, ec)) throw EFCreateError(requested);

    const fs::path temp = TemporarySibling(target);
    FilePtr f(std::fopen(temp.c_str(), "wbx"));
    if (!f) throw EFCreateError(requested);
    const bool written = WriteAll(f.get(), bytes);
    const bool closed = std::fclose(f.release()) == 0;
    if (!written || !closed) {
        fs::remove(temp, ec);
        throw EWriteError(requested);
    }
    if (fs::exists(target, ec)) fs::permissions(temp, fs::status(target, ec).permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw EFCreateError(requested);
    }
}

}  // namespace orbel

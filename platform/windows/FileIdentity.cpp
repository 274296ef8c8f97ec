// A file's identity on Windows: its volume and file index, with the size and
// the last write time the system keeps for every file.
#include "platform/FileIdentity.h"

#include <io.h>
#include <windows.h>

namespace orbel {

namespace {

std::optional<TFileIdentity> IdentityOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) return std::nullopt;
    TFileIdentity identity;
    identity.device = info.dwVolumeSerialNumber;
    identity.fileNumber = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    identity.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    identity.modificationTime = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                          info.ftLastWriteTime.dwLowDateTime);
    identity.links = info.nNumberOfLinks;
    return identity;
}

}  // namespace

// Opened for its attributes only, with every sharing, so that asking
// disturbs no program that has the file open.
std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<TFileIdentity> identity = IdentityOfHandle(file);
    ::CloseHandle(file);
    return identity;
}

std::optional<TFileIdentity> IdentityOf(std::FILE* file) {
    if (!file) return std::nullopt;
    const intptr_t handle = ::_get_osfhandle(::_fileno(file));
    if (handle == -1) return std::nullopt;
    return IdentityOfHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace orbel

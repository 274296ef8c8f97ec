// A folder held on Windows: open without sharing deletion, which keeps any
// process from renaming or removing it, and so from putting a link in its
// place, until it is closed. Files in it are then named by its path.
#include "platform/FolderHandle.h"

#include <windows.h>

namespace fs = std::filesystem;

namespace orbel {

namespace {

enum class TLastLink { Follow, Refuse };

// Links are followed only where the caller allows: a junction or symbolic
// link opened as itself shows as a reparse point.
std::intptr_t HoldFolder(const fs::path& path, TLastLink lastLink) {
    const bool followLink = lastLink == TLastLink::Follow;
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const HANDLE folder = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, flags, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return -1;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool isFolder = ::GetFileInformationByHandle(folder, &info) &&
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (followLink || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0);
    if (!isFolder) {
        ::CloseHandle(folder);
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(folder);
}

}  // namespace

std::optional<TFolderHandle> TFolderHandle::Open(const fs::path& path) {
    const fs::path named = path.empty() ? fs::path(".") : path;
    const std::intptr_t handle = HoldFolder(named, TLastLink::Follow);
    if (handle == kClosed) return std::nullopt;
    return TFolderHandle(path, handle);
}

std::optional<TFolderHandle> TFolderHandle::Sub(const fs::path& name, TIfMissing ifMissing) const {
    const fs::path path = path_ / name;
    if (ifMissing == TIfMissing::Make && !::CreateDirectoryW(path.c_str(), nullptr) &&
        ::GetLastError() != ERROR_ALREADY_EXISTS)
        return std::nullopt;
    const std::intptr_t handle = HoldFolder(path, TLastLink::Refuse);
    if (handle == kClosed) return std::nullopt;
    return TFolderHandle(path, handle);
}

TFolderHandle::~TFolderHandle() {
    if (handle_ != kClosed) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

TFolderHandle& TFolderHandle::operator=(TFolderHandle&& other) noexcept {
    if (this != &other) {
        if (handle_ != kClosed) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        path_ = std::move(other.path_);
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

}  // namespace orbel

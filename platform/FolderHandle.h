#pragma once
// A folder held open for the length of a run, so that the files made in it
// and renamed into it stay in that folder even when its name is meanwhile
// given to another folder or to a link. On POSIX every file operation is
// made relative to the open folder; on Windows the folder is held open
// without sharing deletion, so that it cannot be renamed, removed or
// replaced by a link while it is held. Each system has its own
// implementation file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace orbel {

// What TFolderHandle::Sub does with a folder that is missing.
enum class TIfMissing { Fail, Make };

class TFolderHandle {
public:
    // The folder at `path`, links on the way followed (a name the user
    // chose); nothing when it cannot be opened as a folder.
    static std::optional<TFolderHandle> Open(const std::filesystem::path& path);

    // The folder `name` (a single name) inside this one, made first when it
    // is missing and `ifMissing` says so; never reached through a link.
    // Nothing when it is missing, cannot be made, is a link or is not a
    // folder.
    std::optional<TFolderHandle> Sub(const std::filesystem::path& name, TIfMissing ifMissing) const;

    ~TFolderHandle();
    TFolderHandle(TFolderHandle&& other) noexcept
        : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, kClosed)) {}
    TFolderHandle& operator=(TFolderHandle&& other) noexcept;
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;

    // The name it was opened by, for messages and for checks by name.
    const std::filesystem::path& Path() const { return path_; }
    // The system's handle: a descriptor on POSIX, a HANDLE on Windows.
    std::intptr_t Native() const { return handle_; }

private:
    static constexpr std::intptr_t kClosed = -1;
    TFolderHandle(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

    std::filesystem::path path_;
    std::intptr_t handle_ = kClosed;
};

}  // namespace orbel

// The file services on Windows. A temporary file is opened without sharing,
// which is its lock: no other process can open or delete it while it is
// written. A folder's lock is a named kernel object keyed by the folder's
// identity, which the system removes with the last process that holds it,
// a killed one included.
#include "platform/FileSystem.h"

#include "platform/FileIdentity.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Signals.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

constexpr std::wstring_view kTemporaryPrefix = L".orbel-";
constexpr std::wstring_view kTemporarySuffix = L".tmp";
constexpr size_t kTemporaryDigits = 16;

// The name stays this short whatever the target's name, so it always fits.
std::wstring TemporaryName() {
    static std::mt19937_64 random{std::random_device{}()};
    wchar_t digits[kTemporaryDigits + 1];
    std::swprintf(digits, std::size(digits), L"%016llx", static_cast<unsigned long long>(random()));
    return std::wstring(kTemporaryPrefix) + digits + std::wstring(kTemporarySuffix);
}

bool IsTemporaryName(std::wstring_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size()) return false;
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
    const std::wstring_view digits = name.substr(kTemporaryPrefix.size(), kTemporaryDigits);
    return digits.find_first_not_of(L"0123456789abcdef") == std::wstring_view::npos;
}

fs::path OpenableFolder(const fs::path& folder) {
    return folder.empty() ? fs::path(".") : folder;
}

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

constexpr std::intptr_t kNoHandle = -1;

bool Exists(const fs::path& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The attributes a replacement carries over from the file it replaces; the
// read-only one is left out, as the file could not be replaced with it. Its
// access rights come from the folder, as for any new file there.
DWORD KeptAttributes(const fs::path& model) {
    if (model.empty()) return FILE_ATTRIBUTE_NORMAL;
    const DWORD attributes = ::GetFileAttributesW(model.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FILE_ATTRIBUTE_NORMAL;
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

bool WriteEverything(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// A copy is held open without sharing, as a temporary is. A hard link is
// another name of a file the batch goes on to replace, which must stay
// possible, so it is held open for no access at all, with every sharing:
// its data are the source's, already on the disk, and deleting the name
// loses nothing.
std::intptr_t OpenHeld(const fs::path& path, bool link) {
    const HANDLE file = ::CreateFileW(path.c_str(), link ? FILE_READ_ATTRIBUTES : GENERIC_WRITE,
                                      link ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<std::intptr_t>(file);
}

// A copy of `source` under the new name, without the read-only attribute
// CopyFileW carries over (the copy is to be written as the source may be).
bool CopyToNewName(const fs::path& source, const fs::path& path) {
    if (!::CopyFileW(source.c_str(), path.c_str(), TRUE)) return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return true;
}
TReplaceResult FailureOfRename(DWORD error) {
    if (error == ERROR_FILENAME_EXCED_RANGE) return TReplaceResult::NameTooLong;
    if (error == ERROR_SHARING_VIOLATION) return TReplaceResult::InUse;
    return TReplaceResult::Failed;
}

// Whether the file could be opened for deleting without sharing, as taking
// its name or giving it another needs: not while another program has it
// open, with whatever sharing. The handle is closed again at once.
TReplaceResult TryDeleteAccess(const fs::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_SHARING_VIOLATION ? TReplaceResult::InUse : TReplaceResult::Failed;
    ::CloseHandle(file);
    return TReplaceResult::Replaced;
}

// Renames the file open for deleting over `target`: the name given as a
// whole path, which the system turns into its own form.
bool RenameHeld(HANDLE file, const fs::path& target) {
    std::error_code ec;
    const std::wstring name = fs::absolute(target, ec).native();
    if (ec) return false;
    const size_t nameBytes = name.size() * sizeof(wchar_t);
    // The name ends with a NUL, which FileNameLength leaves out.
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, name.c_str(), nameBytes + sizeof(wchar_t));
    return ::SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

// A folder's identity: its volume and file index, the same under any name.
struct TFolderIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const TFolderIdentity&) const = default;
};

bool IdentityOf(HANDLE folder, TFolderIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder, &info)) return false;
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// One name for every process of every session on this machine.
std::wstring LockName(const TFolderIdentity& identity) {
    wchar_t name[96];
    std::swprintf(name, std::size(name), L"Global\\OrbelUtilities-folder-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(identity.volume), static_cast<unsigned long>(identity.indexHigh),
                  static_cast<unsigned long>(identity.indexLow));
    return name;
}

// Deleting fails for a temporary a running process still has open, since it
// is open without sharing; what goes is what a killed run left behind.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(OpenableFolder(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (!IsTemporaryName(path.filename().native())) continue;
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
            continue;
        ::DeleteFileW(path.c_str());
    }
}

}  // namespace

// Windows has no signal for a write past a size limit: such a write already
// fails as an ordinary error.
void IgnoreFileSizeSignal() {}

// The read-only attribute makes a file read-only for every user, the
// administrator too; otherwise the access rights decide, tried by opening the
// file for writing without changing it.
bool MayWrite(const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
    ::CloseHandle(file);
    return true;
}

// Every file system Windows writes to (NTFS, FAT, exFAT, ReFS) takes names of
// up to 255 UTF-16 units. Asking the volume instead reads the device, which
// needs rights a user may not have.
bool NameFits(const fs::path& path) {
    constexpr size_t kNameLimit = 255;
    return path.filename().native().size() <= kNameLimit;
}

TTemporaryFile::TTemporaryFile(const fs::path& folder, const fs::path& model) {
    Create(folder, model);
}

// The held folder cannot change meanwhile, so its path names it.
TTemporaryFile::TTemporaryFile(const TFolderHandle& folder, const fs::path& model) {
    Create(folder.Path(), model);
}

void TTemporaryFile::Create(const fs::path& folder, const fs::path& model) {
    const DWORD attributes = KeptAttributes(model);
    for (int attempt = 0; attempt < 8 && handle_ < 0; ++attempt) {
        path_ = folder / TemporaryName();
        // Others may read it, as on POSIX, but neither write nor delete it:
        // the open handle is its lock against a second run's clean-up.
        const HANDLE file =
            ::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, attributes, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            break;
        }
        Hold(reinterpret_cast<std::intptr_t>(file));
    }
}

void TTemporaryFile::Hold(std::intptr_t handle) {
    handle_ = handle;
    note_ = NoteTemporary(kNoFolderHandle, path_, handle_);
}

// A hard link (CreateHardLinkW) on a volume that has them; CopyFileW to a new
// name elsewhere. Either is then held open as a temporary is.
TTemporaryFile TTemporaryFile::LinkOrCopy(const fs::path& source, const fs::path& folder) {
    const std::optional<TFileIdentity> identity = IdentityOf(source);
    const bool shared = identity && identity->links > 1;
    for (const bool link : {true, false}) {
        if (link && shared) continue;
        TTemporaryFile made;
        for (int attempt = 0; attempt < 8; ++attempt) {
            made.path_ = folder / TemporaryName();
            const bool done = link ? ::CreateHardLinkW(made.path_.c_str(), source.c_str(), nullptr) != 0
                                   : CopyToNewName(source, made.path_);
            if (done) break;
            if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS) {
                made.path_.clear();
                break;
            }
        }
        if (made.path_.empty() || !Exists(made.path_)) continue;
        const std::intptr_t held = OpenHeld(made.path_, link);
        if (held != kNoHandle) {
            made.Hold(held);
            made.linked_ = link;
            return made;
        }
        ::DeleteFileW(made.path_.c_str());
    }
    return TTemporaryFile();
}

TTemporaryFile::~TTemporaryFile() {
    Discard();
}

void TTemporaryFile::Discard() noexcept {
    if (handle_ < 0) return;
    ForgetTemporary(std::exchange(note_, -1));
    ::CloseHandle(AsHandle(std::exchange(handle_, -1)));
    ::DeleteFileW(path_.c_str());
}

bool TTemporaryFile::Write(std::string_view bytes) {
    if (!bytes.empty()) synced_ = false;
    return handle_ >= 0 && WriteEverything(AsHandle(handle_), bytes);
}

// A second name of the source has no bytes of its own to flush, and its
// handle could not flush them.
bool TTemporaryFile::Sync() {
    if (handle_ < 0) return false;
    synced_ = synced_ || linked_ || ::FlushFileBuffers(AsHandle(handle_)) != 0;
    return synced_;
}

// A file written here is flushed, then held open again for deleting and
// nothing else, without sharing: from then on no other program can open it,
// and the rename, made through that handle, meets no one. Closing it and
// opening it again are one step for the interrupt handler, which must always
// find the handle it is to close. A second name of the source cannot be
// held so (the source is replaced under its own name later, which a held
// name of its data would refuse), so it is only tried.
TReplaceResult TTemporaryFile::Prepare() {
    if (handle_ < 0) return TReplaceResult::Failed;
    if (prepared_) return TReplaceResult::Replaced;
    if (linked_) {
        const TReplaceResult tried = TryDeleteAccess(path_);
        prepared_ = tried == TReplaceResult::Replaced;
        return tried;
    }
    if (!Sync()) return TReplaceResult::WriteFailed;
    DWORD error = ERROR_SUCCESS;
    WithInterruptsDeferred([&] {
        ForgetTemporary(std::exchange(note_, -1));
        ::CloseHandle(AsHandle(std::exchange(handle_, kNoHandle)));
        const HANDLE held = ::CreateFileW(path_.c_str(), DELETE | SYNCHRONIZE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        error = ::GetLastError();
        if (held != INVALID_HANDLE_VALUE) Hold(reinterpret_cast<std::intptr_t>(held));
    });
    if (handle_ < 0) {
        // Removed at once where it can be; else the next run in the folder does.
        ::DeleteFileW(path_.c_str());
        return error == ERROR_SHARING_VIOLATION ? TReplaceResult::InUse : TReplaceResult::Failed;
    }
    prepared_ = true;
    return TReplaceResult::Replaced;
}

TReplaceResult TTemporaryFile::Replace(const fs::path& target) {
    return ReplaceAt(kNoFolderHandle, target);
}

TReplaceResult TTemporaryFile::Replace(const TFolderHandle& folder, const fs::path& name) {
    return ReplaceAt(kNoFolderHandle, folder.Path() / name);
}

// Windows names every file by its path: `folder` is never a handle here. No
// temporary stays behind after a failure.
TReplaceResult TTemporaryFile::ReplaceAt(std::intptr_t /*folder*/, const fs::path& target) {
    if (const TReplaceResult prepared = Prepare(); prepared != TReplaceResult::Replaced) return prepared;
    if (!linked_) {
        if (!RenameHeld(AsHandle(handle_), target)) return FailureOfRename(::GetLastError());
        ForgetTemporary(std::exchange(note_, -1));
        ::CloseHandle(AsHandle(std::exchange(handle_, kNoHandle)));
        return TReplaceResult::Replaced;
    }
    // Closed, it can no longer be removed by a handler; the name goes below.
    ForgetTemporary(std::exchange(note_, -1));
    ::CloseHandle(AsHandle(std::exchange(handle_, kNoHandle)));
    const bool moved = ::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    const DWORD error = ::GetLastError();
    // Moved over another name of itself, the temporary name may remain.
    if (!moved || Exists(path_)) ::DeleteFileW(path_.c_str());
    return moved ? TReplaceResult::Replaced : FailureOfRename(error);
}

void TRemovedData::Free() noexcept {
    for (std::intptr_t& handle : handles_)
        if (handle >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle, -1)));
}

// Windows frees a file's data with its last name, so nothing is held.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static): POSIX's holds what the name leaves
bool TRemovedData::RemoveName(const fs::path& path) noexcept {
    std::error_code ec;
    return fs::remove(path, ec);
}

// handles_ holds two handles per folder: the folder, to tell it again under
// another name, and its lock.
TFolderLocks::~TFolderLocks() {
    for (const std::intptr_t handle : handles_) ::CloseHandle(AsHandle(handle));
}

TFolderLock TFolderLocks::Take(const fs::path& folder) {
    const HANDLE opened = ::CreateFileW(OpenableFolder(folder).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A folder that exists but cannot be asked who it is cannot be locked.
    if (opened == INVALID_HANDLE_VALUE) return Exists(folder) ? TFolderLock::Unlockable : TFolderLock::Locked;
    TFolderIdentity identity;
    if (!IdentityOf(opened, identity)) {
        ::CloseHandle(opened);
        return TFolderLock::Unlockable;
    }
    for (size_t k = 0; k < handles_.size(); k += 2) {
        TFolderIdentity held;
        if (IdentityOf(AsHandle(handles_[k]), held) && held == identity) {
            ::CloseHandle(opened);
            return TFolderLock::Locked;
        }
    }
    // The object exists while any process keeps a handle to it: the first
    // to create it holds the folder. One another user made is not ours to
    // open, and is held all the same.
    const HANDLE lock = ::CreateEventW(nullptr, TRUE, FALSE, LockName(identity).c_str());
    const DWORD error = ::GetLastError();
    if (lock == nullptr || error == ERROR_ALREADY_EXISTS) {
        if (lock != nullptr) ::CloseHandle(lock);
        ::CloseHandle(opened);
        if (lock != nullptr || error == ERROR_ACCESS_DENIED) return TFolderLock::Held;
        return TFolderLock::Unlockable;
    }
    handles_.push_back(reinterpret_cast<std::intptr_t>(opened));
    handles_.push_back(reinterpret_cast<std::intptr_t>(lock));
    RemoveStaleTemporaries(folder);
    return TFolderLock::Locked;
}

}  // namespace orbel

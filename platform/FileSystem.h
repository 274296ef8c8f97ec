#pragma once
// The operating system's file services that safe writing rests on: who may
// write a file, name limits, temporary files that a later run can recognise,
// and locks that keep two runs off the same folder. Each system has its own
// implementation file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/FolderHandle.h"

namespace orbel {

// A write past the process's file size limit then fails as an ordinary write
// error instead of ending the process. Called once at start-up.
void IgnoreFileSizeSignal();

// True when this process may write the existing file: its user, groups and
// the file's permissions or attributes decide, and a file marked read-only
// for everyone is read-only to the superuser too.
bool MayWrite(const std::filesystem::path& path);

// True when the file name fits within the limit of the file system that
// holds its folder.
bool NameFits(const std::filesystem::path& path);

enum class TReplaceResult {
    Replaced,  // of Prepare: ready to take its name
    NameTooLong,
    WriteFailed,  // the bytes could not be flushed to the disk
    InUse,        // another program has it open, so that it could not take its name
    Failed,
};

// A temporary file in a folder, named ".orbel-<16 hex digits>.tmp" and
// locked for as long as it is open, so that a later run can tell one left by
// a killed process from one being written. It is removed when destroyed,
// unless it has replaced its target.
class TTemporaryFile {
public:
    // Created with the permissions, extended attributes, and where the
    // process may set them the owner and group, of `model`; with the default
    // ones of a new file when `model` is empty. IsOpen() tells whether it
    // could be created: not when an attribute of the model cannot be set.
    TTemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& model);
    // The same in a held folder: made in that very folder, whatever its
    // name leads to by then.
    TTemporaryFile(const TFolderHandle& folder, const std::filesystem::path& model);
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;
    TTemporaryFile(TTemporaryFile&& other) noexcept
        : path_(std::move(other.path_)),
          handle_(std::exchange(other.handle_, -1)),
          folder_(std::exchange(other.folder_, -1)),
          note_(std::exchange(other.note_, -1)),
          linked_(other.linked_),
          synced_(other.synced_),
          prepared_(other.prepared_) {}

    // A temporary file in `folder` that holds the data of the existing file
    // `source` (a link there is followed): the same data under a second name
    // (a hard link) where the file system allows it and no other name shares
    // the data yet, so that nothing is copied; otherwise (another file
    // system, one without hard links, a file with a second hard link) a copy
    // with the permissions, owner and group of the source. IsOpen() tells
    // whether either could be made.
    static TTemporaryFile LinkOrCopy(const std::filesystem::path& source, const std::filesystem::path& folder);

    bool IsOpen() const { return handle_ >= 0; }
    const std::filesystem::path& Path() const { return path_; }

    // Writes every byte; false on any failure. The bytes reach the disk by
    // Sync or Prepare.
    bool Write(std::string_view bytes);

    // Flushes the bytes written to the disk, the slow part of Prepare, which
    // then does only the rest; false on failure. It may run on a thread of
    // its own while the one that made the file goes on with other work, as
    // long as nothing else is done with this file meanwhile.
    bool Sync();

    // Does all that can fail before the rename itself, and returns Replaced
    // when the file is ready to take its name: its bytes are flushed to the
    // disk (unless Sync has), and on Windows a file written here is then held open for
    // deleting without sharing, so that a program that has it open (a
    // scanner) is found now and none can open it until it is renamed; a
    // second name of another file is only tried so and left as it is held.
    TReplaceResult Prepare();

    // Renames the file over `target` (a link there is replaced as a name,
    // never followed) and closes it. Once Prepare has succeeded it only
    // renames, with no flush; before, it calls Prepare first. Should the
    // target already be this very file under its other name, the temporary
    // name is removed all the same.
    TReplaceResult Replace(const std::filesystem::path& target);
    // The same for the name `name` in the held folder.
    TReplaceResult Replace(const TFolderHandle& folder, const std::filesystem::path& name);

private:
    TTemporaryFile() = default;
    // The system's parts, each defined in its implementation file.
    void Create(const std::filesystem::path& folder, const std::filesystem::path& model);
    void Hold(std::intptr_t handle);
    TReplaceResult ReplaceAt(std::intptr_t folder, const std::filesystem::path& target);
    // Closes and removes the temporary, and takes back its note.
    void Discard() noexcept;

    std::filesystem::path path_;
    std::intptr_t handle_ = -1;
    std::intptr_t folder_ = -1;  // the held folder it is named in, when it is made in one
    int note_ = -1;              // its note for the interrupt handlers (Signals.h)
    bool linked_ = false;        // a second name of the source (LinkOrCopy), not a file of its own
    bool synced_ = false;        // Sync has succeeded, and nothing was written since
    bool prepared_ = false;      // Prepare has succeeded
};

// What is left of a file or folder whose name has been removed: on POSIX
// its data, still held open, which the system frees only once this goes.
// Freeing a large file's blocks takes about as long as writing them, so
// whoever removes a name on the way to other work may leave the freeing to
// a thread of its own. It holds the two that removing a kept file can free
// (the file, and the folder it leaves empty); a third is freed at once. On
// Windows, which frees them with the name, it holds nothing.
class TRemovedData {
public:
    TRemovedData() = default;
    ~TRemovedData() { Free(); }
    TRemovedData(const TRemovedData&) = delete;
    TRemovedData& operator=(const TRemovedData&) = delete;
    TRemovedData(TRemovedData&& other) noexcept : handles_(std::exchange(other.handles_, kNone)) {}
    TRemovedData& operator=(TRemovedData&& other) noexcept {
        if (this != &other) {
            Free();
            handles_ = std::exchange(other.handles_, kNone);
        }
        return *this;
    }

    // Removes the file, or the empty folder, at the name (a link there is
    // removed as a name); true when the name is gone. What it held stays
    // here until this goes.
    bool RemoveName(const std::filesystem::path& path) noexcept;

private:
    static constexpr std::array<std::intptr_t, 2> kNone = {-1, -1};
    // Frees what is held.
    void Free() noexcept;

    std::array<std::intptr_t, 2> handles_ = kNone;
};

enum class TFolderLock {
    Locked,      // this process holds it now, or nothing can be written there anyway
    Held,        // another process holds it
    Unlockable,  // it may be written into, but cannot be opened to be locked
};

// Locks on folders, held until the object is destroyed: a second run asking
// for a folder that another process holds is told so at once. Asking twice
// for the same folder (under any of its names) is not a conflict. Taking a
// folder's lock removes the temporary files of TTemporaryFile's kind there
// that no running process holds: those a killed run left behind.
class TFolderLocks {
public:
    TFolderLocks() = default;
    ~TFolderLocks();
    TFolderLocks(const TFolderLocks&) = delete;
    TFolderLocks& operator=(const TFolderLocks&) = delete;

    // A folder that cannot be opened and cannot be written into either (a
    // missing one) needs no lock: writing into it fails on its own. One that
    // can be written into but not opened (a folder of mode 0333) is
    // Unlockable, and so is one whose file system refuses locks.
    TFolderLock Take(const std::filesystem::path& folder);

    // False only when another process holds the folder.
    bool Lock(const std::filesystem::path& folder) { return Take(folder) != TFolderLock::Held; }

private:
    std::vector<std::intptr_t> handles_;
};

}  // namespace orbel

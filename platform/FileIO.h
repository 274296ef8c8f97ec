#pragma once
// Whole-file reads and writes. A write never leaves a half-written file: the
// bytes go to a temporary file in the same folder (see TTemporaryFile), which
// then replaces the target by rename.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "text/AnsiText.h"

namespace orbel {

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::filesystem::path& path);

// The most bytes of input any command takes into memory at once: one file
// read whole, or one line read alone.
inline constexpr std::uintmax_t kInputLimit = std::uintmax_t{1} << 30;

// Throws EFOpenError when the file is missing, is a folder or cannot be read,
// and ETooLarge when it holds more than `limit` bytes: a file of known size
// is refused before it is read, one whose size cannot be known beforehand
// (the kernel's files under /proc) once the limit is passed.
std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t limit = kInputLimit);

// Throws ETooLarge when the file's size is known and passes the limit.
void RefuseLargerThan(const std::filesystem::path& path, std::uintmax_t limit);

// As ReadFileBytes, but reading stops within a few kilobytes after the first
// NUL byte, which ends a text: the bytes returned end with that block.
std::string ReadFileUpToNul(const std::filesystem::path& path, std::uintmax_t limit = kInputLimit);

// How a write treats the name it is given.
struct TWriteRules {
    // A link at the name is written through to its target (a name the user
    // chose), or refused (a name the program made up, such as a backup's).
    bool followLink = true;
    // The file whose permissions, owner and group the written file takes;
    // empty: those of the file it replaces, or a new file's defaults.
    std::filesystem::path permissionsOf;
};

// Creates or replaces the file. Throws EFCreateError when it cannot be created
// or replaced (missing or read-only folder, a file this user may not write, a
// folder of that name, a link the rules refuse, a link loop, a name too long
// for its file system) and EWriteError when the write stops short; either way
// the target is left as it was and no temporary file remains.
void WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes, const TWriteRules& rules = {});

// A file written piece by piece as WriteFileAtomically writes it whole: the
// pieces go to a temporary file, gathered into large blocks, and it takes the
// target's place only on Commit. Destroyed before that, or after a failure,
// it leaves the target as it was and no temporary behind.
class TAtomicFile {
public:
    // Throws EFCreateError for a link the rules refuse or a temporary that
    // cannot be made. The temporary is made beside the target or, when
    // given, in the held `temporaryFolder`: the target's own, or one on the
    // same file system for a target whose folder is only made before Commit.
    explicit TAtomicFile(const std::filesystem::path& path, const TWriteRules& rules = {},
                         const TFolderHandle* temporaryFolder = nullptr);

    // Throw EWriteError when the bytes cannot be written.
    void Write(std::string_view bytes);
    // The line followed by CR LF, as line lists are written.
    void WriteLine(TAnsiView line);
    // Room for `size` more bytes, to be filled before the next call: what a
    // writer fills where it stands rather than copying it in.
    char* Extend(size_t size);

    // Writes what is gathered, so that a failing write shows before
    // anything else changes, and gives back the memory that gathered it.
    void Flush();

    // Writes what is gathered and syncs the bytes to the disk, the slow part
    // of CheckCommit, which then does only its checks. Throws EWriteError.
    // It may run on a thread of its own while the one that made the file
    // goes on with other files, as long as nothing else is done with this
    // one meanwhile.
    void Sync();

    // Does everything that can fail before the rename, throwing its error
    // (EWriteError, EFCreateError) with the target left as it was: writes
    // what is gathered, syncs the bytes to the disk, and makes every check
    // the rename will meet (the target not a folder, not read-only, not
    // marked against replacing, its name within its file system's limit;
    // on Windows the target and the temporary each opened for deleting
    // without sharing, so that a program holding either open, with any
    // sharing, is found now, and the temporary then held so that none can
    // open it). A set of files is checked whole so before the first of them
    // takes its name.
    void CheckCommit();

    // The rename over the target, and only that once CheckCommit has
    // succeeded: no sync, no write, so that the renames of a set can run as
    // one short step (WithInterruptsDeferred). Without CheckCommit first it
    // calls it. Throws EFCreateError, the target left as it was, when the
    // rename fails all the same (a program opened the target meanwhile).
    void Commit();
    // The same, the target being the name of the path in the held `folder`
    // (the folder the path named when it was opened).
    void Commit(const TFolderHandle& folder);

private:
    // Writes what is gathered, keeping the memory for the next block.
    void WriteBlock();

    std::filesystem::path requested_;
    std::filesystem::path target_;
    TTemporaryFile temp_;
    std::unique_ptr<char[]> block_;  // made when first needed
    size_t blockSize_ = 0;
    size_t gathered_ = 0;
    bool checked_ = false;
};

// `target` given the data of the existing file `source`, atomically: the
// same data under a second name where the file system allows it and no
// other name shares them yet (nothing is copied; permissions, owner, group
// and extended attributes are the source's), elsewhere a copy with the
// source's permissions, owner, group and extended attributes. Made ready under a
// temporary name when constructed (EFCreateError when it cannot be), it takes
// the target's place only on Commit, with the rules, checks and errors of
// WriteFileAtomically; destroyed before, it leaves no trace.
class TLinkedCopy {
public:
    TLinkedCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                const TWriteRules& rules = {});
    // As TAtomicFile's: the data synced, on a thread of its own if need be.
    void Sync();
    // As TAtomicFile's: everything that can fail before the rename (a copy
    // synced, and held on Windows; a second name tried for deleting), and
    // every check of the target.
    void CheckCommit();
    // As TAtomicFile's: only the rename after CheckCommit.
    void Commit();

private:
    std::filesystem::path requested_;
    std::filesystem::path target_;
    TTemporaryFile temp_;
    bool checked_ = false;
};

// The file at a name, when there is one, moved aside while another file
// takes that name, so that it can be put back should a later step fail. It
// is kept under its own name in the folder ".orbel-kept" beside it, so that
// the kept name itself says where it belongs: a run cut short (a crash, a
// kill, a power loss) leaves nothing that RecoverKeptFiles cannot put back
// or name. Nothing holds it open: on Windows a held file could not be
// replaced under its other names. A kept file is never deleted until
// Release, once what replaced it is in place.
class TKeptAside {
public:
    // Throws EFCreateError when the file there cannot be moved aside (the
    // kept folder cannot be made, or is a link; a file of that name is
    // already kept there).
    explicit TKeptAside(const std::filesystem::path& path);
    // Tries PutBack when neither PutBack nor Release was called; a file that
    // cannot be put back stays kept.
    ~TKeptAside();
    TKeptAside(const TKeptAside&) = delete;
    TKeptAside& operator=(const TKeptAside&) = delete;

    // The kept file takes its name again, over the file that has taken it
    // since; with none kept, that file (`taken`: one has) is removed. False
    // when the kept file could not be renamed back: it then stays under
    // KeptName(), never deleted. Never throws: it runs while another error
    // is on its way.
    bool PutBack(bool taken) noexcept;
    // What replaced the kept file is in place: the kept file goes, and with
    // it the kept folder when that is left empty. Their data are freed when
    // what is returned goes (TRemovedData), which may be on another thread.
    TRemovedData Release() noexcept;
    // Where the file is kept; empty when none was.
    const std::filesystem::path& KeptName() const { return aside_; }

private:
    std::filesystem::path path_;
    std::filesystem::path aside_;
    bool settled_ = false;  // PutBack or Release has been called
};

// A kept file that a run cut short left in a folder, and the name it was
// kept from (empty for a kept file of an older form, ".orbel-kept-<16 hex
// digits>", whose name says nothing).
struct TKeptLeftover {
    std::filesystem::path kept;
    std::filesystem::path from;
};

// Called by a run that has locked `folder` (TFolderLocks), before it works
// there: every kept file whose name is free is put back under it, and those
// that cannot be (their name was taken again: the run was cut after the new
// file took it) are returned for the run to name to the user. None is
// deleted.
std::vector<TKeptLeftover> RecoverKeptFiles(const std::filesystem::path& folder);

// For tests: `hook` is called with the new name before each change of a
// name a commit makes (TAtomicFile::Commit, TLinkedCopy::Commit and
// TKeptAside's moves, the removal of a kept file), and false from it makes
// that change fail as the system's refusal would; a test may also interrupt
// or end the process there. The programs set none.
using TRenameHook = std::function<bool(const std::filesystem::path& name)>;
void SetRenameHook(TRenameHook hook);

// Throws EFCreateError, as the write's own checks would, when the existing
// file is marked against being replaced (append-only, immutable) or held
// open by another program that lets nobody replace it.
void RefuseBlockedReplacement(const std::filesystem::path& path);

// Why a name the program makes up (a temporary, a backup, an output) may not
// be written: a write through a link there would change another file,
// whatever the link leads to, and a loop of links on the way to the name
// keeps it from being any file. `reason` is kLinkLoopReason or kLinkReason
// (PlatformTexts.h), to be filled into the refusal of the one who asked.
struct TLinkRefusal {
    bool loop;  // a loop of links, at the name or in a folder on the way to it
    std::string_view reason;
};
// Nothing when the name is no link and resolves.
std::optional<TLinkRefusal> LinkRefusalAt(const std::filesystem::path& name);

}  // namespace orbel

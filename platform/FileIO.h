#pragma once
// Whole-file reads and writes. A write never leaves a half-written file: the
// bytes go to a temporary file in the same folder (see TTemporaryFile), which
// then replaces the target by rename.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

    // Writes what is gathered, so that a failing write shows before
    // anything else changes.
    void Flush();

    // Writes what is gathered and checks that the target may be replaced
    // (the checks of Commit), throwing their errors, so that a set of files
    // can be checked whole before any of them takes its name.
    void CheckCommit();

    // Flushes everything to the disk and renames the temporary over the
    // target, once the target passes the checks of WriteFileAtomically;
    // throws EWriteError or EFCreateError, the target left as it was.
    void Commit();
    // The same, the target being the name of the path in the held `folder`
    // (the folder the path named when it was opened).
    void Commit(const TFolderHandle& folder);

private:
    std::filesystem::path requested_;
    std::filesystem::path target_;
    TTemporaryFile temp_;
    std::string block_;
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
    // Checks, as Commit will, that the target may be replaced.
    void CheckCommit() const;
    void Commit();

private:
    std::filesystem::path requested_;
    std::filesystem::path target_;
    TTemporaryFile temp_;
};

// The file at a name, when there is one, moved aside to a name of its own
// (".orbel-kept-<16 hex digits>" in the same folder) while another file
// takes that name, so that it can be put back should a later step fail.
// Destroyed without PutBack, it removes the kept file. Nothing holds it
// open: on Windows a held file could not be replaced under its other names.
class TKeptAside {
public:
    // Throws EFCreateError when the file there cannot be moved aside.
    explicit TKeptAside(const std::filesystem::path& path);
    ~TKeptAside();
    TKeptAside(const TKeptAside&) = delete;
    TKeptAside& operator=(const TKeptAside&) = delete;
    // The kept file takes its name again; with none kept, the file that has
    // taken the name since is removed. Never throws: it runs while another
    // error is on its way.
    void PutBack() noexcept;

private:
    std::filesystem::path path_;
    std::filesystem::path aside_;
};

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

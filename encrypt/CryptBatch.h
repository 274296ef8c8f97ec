#pragma once
// The batch that rewrites files in place: every listed file is kept as a
// ".bak" backup beside it (its data under a second name where the file system
// allows it, else a copy) and read a line at a time, each line passed through
// a step to the file's replacement, which takes the file's place by a commit
// that cannot be cut in half. Enciphering and deciphering (TCrypt) are one
// step; the check's mechanical fixes are another. The window's Encrypt page
// and any other driver (a command line, the tests) share the cipher's batch
// through a small host interface.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Crypt.h"
#include "core/OrbelErrors.h"
#include "encrypt/EncryptTexts.h"

namespace orbel {

// Where the batch reports to. Texts are UTF-8.
class TCryptBatchHost {
public:
    virtual ~TCryptBatchHost() = default;
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // Asked before deciphering a file whose header line is not the one the
    // key makes; `file` as DisplayPath shows it. True deciphers it all the
    // same; false refuses it, before it changes. A host may throw instead,
    // with its own refusal.
    virtual bool ConfirmKeyMismatch(const std::string& file) = 0;
};

enum class TBatchOutcome {
    NoEntries,  // the list was empty; nothing was touched
    Finished,   // every entry was processed
};

// What a refusal of the batch refuses, one kind for each of its sentences
// (the cipher's step's, the check's fix step's and the key's), so that a
// caller or a test tells refusals apart without reading their text.
enum class TCryptRefusal {
    BackupIsListed,     // a backup name is a listed file
    BackupsShareName,   // two listed files would share a backup
    BackupLink,         // a backup name is a link, or lies in a link loop
    FolderBusy,         // another process holds a folder the batch writes into
    FolderUnlockable,   // a folder that cannot be read or locked
    KeptBackupLeft,     // an old backup a run cut short left aside
    FileChanged,        // another program changed the file after it was read
    ControlByteInLine,  // a line holds a byte below 32
    NulInFile,          // the file holds a NUL byte
    NotEnciphered,      // a file to decipher does not start with the header line
    KeyMismatch,        // its header is not the one the key makes, and that was not confirmed
    KeyUnencodable,     // the key holds a character code page 932 lacks
    KeyControlByte,     // the key holds a control character
    FixEnciphered,      // the check's fix: an enciphered file it could not look into
    FixBlocked,         // the check's fix: a file whose findings leave it alone
};

// A key or a file the batch refuses because processing it would lose data or
// give a file that does not decipher back; raised before that file changes.
class ECryptRefused : public EOrbelError {
public:
    ECryptRefused(TCryptRefusal kind, std::string message) : EOrbelError(std::move(message)), kind_(kind) {}
    TCryptRefusal Kind() const { return kind_; }

private:
    TCryptRefusal kind_;
};

// An entry that failed after its old backup was moved aside, when the old
// backup could not take its name again: the message says where it is kept.
class EBackupKept : public EOrbelError {
public:
    using EOrbelError::EOrbelError;
};

class TLineReader;
class TAtomicFile;

// What a step does once a file is done (its result and backup in place);
// empty for nothing.
using TEntryDone = std::function<void()>;

// What a batch does to each file's lines. Everything else (the list's
// checks, the folder locks, the backups, the commit) is the batch's own and
// the same for every step.
class TBatchStep {
public:
    virtual ~TBatchStep() = default;
    // The operation a refusal names (kCannotEncipherText …).
    virtual std::string_view RefusedOperation() const = 0;
    // True when a backup of a file whose line breaks are not all CR LF is
    // its lines written anew, each with CR LF; false when every backup holds
    // the file's bytes as they were.
    virtual bool BackupAsLines() const = 0;
    // Reads the file's lines from `reader` and writes what replaces them
    // into `result`, refusing (RefuseEntry) before the file changes. What it
    // returns is called once the file is done. Files are done in list order,
    // but a file's data is synced while the next one is rewritten, so that
    // call may come after the next file's Rewrite.
    virtual TEntryDone Rewrite(const std::filesystem::path& path, TLineReader& reader, TAtomicFile& result) = 0;
    // Before a file is processed.
    virtual void Starting(const std::filesystem::path& /*path*/) {}
};

// Throws ECryptRefused of `kind` with `text`, a refusal of EncryptTexts.h (or
// of the step's own layer) filled with the step's operation and then the
// names.
[[noreturn]] void RefuseEntry(const TBatchStep& step, TCryptRefusal kind, std::string_view text,
                              std::initializer_list<std::string_view> names);

// Runs `step` over `files` in order, as RunCryptBatch below describes for
// the cipher.
void RunFileBatch(const std::vector<std::filesystem::path>& files, TBatchStep& step);

// For tests: `hook` is called on the batch's worker thread with each
// entry's path before its files are synced, so that a test can hold a sync
// in flight or end the process there. The programs set none.
using TBatchSyncHook = std::function<void(const std::filesystem::path& path)>;
void SetBatchSyncHook(TBatchSyncHook hook);

// The key as typed, in ANSI text. Throws ECryptRefused for a character that
// code page 932 lacks.
TAnsiText CryptKeyBytes(std::u16string_view key);

// The key for a batch over `files`: `readKey`'s, asked for only when the list
// holds a file, so that an empty list is reported as such (RunCryptBatch)
// before any key is read or refused; an empty key otherwise.
TAnsiText KeyForBatch(const std::vector<std::filesystem::path>& files, const std::function<TAnsiText()>& readKey);

// Runs the batch over `files` in order with `mode` and the key, as the
// cipher's step (RunFileBatch). Shows kCryptNoEntriesText for an empty list;
// otherwise kCryptStatusText with the path before each file and, at the end,
// kCryptFinishedText as status and message.
//
// Before any file changes, the list is checked, sameness being SameFile's
// (SameName.h: one identity where both names exist, one name as the file
// system compares names where not, so letter case on Windows): no backup
// name may be a listed file, two listed files that are not one file must
// not share a backup name, and no other process may hold a folder the batch
// writes into (each is locked until the batch ends; a folder that can be
// written into but not locked is refused). In each locked folder an old
// backup that a run cut short kept aside is put back when its name is free,
// and refused with a message naming it when its name holds a backup again.
// Before a file changes it is checked: it must hold no NUL byte and no byte
// below 32, a file to decipher must start with the header line, and with
// the one the key makes unless the host confirms, its backup name must not
// be a link, it and its backup must be replaceable (else EFCreateError; on
// Windows a file another program has open, with any sharing, is in use),
// and it must still be the file that was read. The backup holds the file's
// bytes as they were, with its permissions and extended attributes, and
// never shares its data with another name of the file. A backup already
// written in this batch is not replaced, so it keeps the state from before
// the batch. A file's data and backup are synced on a worker thread while
// the next file is read and written, and the worker is joined however the
// batch ends. An entry's renames (old backup aside, new backup in, result
// in) run as one step with interrupts deferred, after every sync and check,
// and only once the entry before is done;
// an entry that fails leaves the file and the old backup as they were, or,
// should the old backup not take its name again, keeps it aside and says
// where (EBackupKept). Memory holds one line of the file being read; the
// file being synced meanwhile holds none.
//
// The first refused or failing entry ends the batch with ECryptRefused,
// EBackupKept or a file error (EFOpenError, EFCreateError, EWriteError);
// earlier entries stay done and later ones untouched.
TBatchOutcome RunCryptBatch(const std::vector<std::filesystem::path>& files, TCryptMode mode, TAnsiView key,
                            TCryptBatchHost& host);

}  // namespace orbel

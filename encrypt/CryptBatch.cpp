#include "encrypt/CryptBatch.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "encrypt/WorkerThread.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/FileIdentity.h"
#include "platform/FileSystem.h"
#include "platform/LineFiles.h"
#include "platform/Paths.h"
#include "platform/SameName.h"
#include "platform/Signals.h"
#include "text/CodePage932.h"
#include "text/Exception.h"
#include "text/FillText.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

// The hook of SetBatchSyncHook.
TBatchSyncHook& SyncHook() {
    static TBatchSyncHook hook;
    return hook;
}

class TBatchRun {
public:
    TBatchRun(const std::vector<fs::path>& files, TBatchStep& step) : step_(step) {
        // Locked first, so that the list is checked as an earlier run cut
        // short has been put right.
        LockFolders(files);
        RefuseUnsafeList(files);
    }

    // Each entry is read and written while the entries before it are
    // synced, several at once, each on a worker of its own, and committed
    // strictly in list order: once its sync is done and the entries before
    // it are committed. A file or backup name listed again waits for the
    // entry in flight that has it. An entry that fails ends the batch once
    // the entries before it are done, or with the failure of the first of
    // them that fails; the entries after a failure stay untouched.
    void ProcessAll(const std::vector<fs::path>& files) {
        for (const fs::path& path : files) {
            try {
                TEntryNames names = NamesOf(path);
                FinishUpTo(names);
                if (inFlight_.size() == kEntriesInFlight) FinishOldest();
                step_.Starting(path);
                StartSync(Prepare(path, std::move(names)));
                FinishSynced();
            } catch (...) {
                FinishAll();
                throw;
            }
        }
        FinishAll();
    }

private:
    // How many entries may be read, written and synced ahead of their
    // commits. Syncs issued at once from several threads share the file
    // system's journal commits, where syncs one after another each wait for
    // a commit of their own. An entry in flight holds its two temporaries
    // open and no buffer, so that the interrupt handlers' notes (Signals.h)
    // hold every one of them.
    static constexpr size_t kEntriesInFlight = 8;

    // What an entry's names are compared by with a later entry's.
    struct TEntryNames {
        TSameness file;
        fs::path backupKey;
    };

    // An entry read and written, waiting for its commit: the result, and the
    // backup unless one was written earlier in the batch.
    struct TPendingEntry {
        fs::path path;
        TEntryNames names;
        TFileIdentity read;
        std::optional<TLinkedCopy> linkedBackup;
        std::optional<TAtomicFile> backupOfLines;
        std::optional<TAtomicFile> result;
        TEntryDone done;
        size_t worker = 0;  // where it is synced

        // Every byte on the disk: the worker's part.
        void Sync() {
            result->Sync();
            if (linkedBackup) linkedBackup->Sync();
            if (backupOfLines) backupOfLines->Sync();
        }
    };

    // Taken before the entry is read, while its names lead to the files as
    // they are read.
    static TEntryNames NamesOf(const fs::path& path) {
        return {SamenessOf(path), NameKey(ChangeFileExt(path, ".bak"))};
    }

    // A file listed again is read as its earlier entry left it, and a
    // backup name listed again is written once the earlier backup is in:
    // the entries in flight up to the last that has either are done first.
    void FinishUpTo(const TEntryNames& names) {
        size_t through = 0;
        for (size_t k = 0; k < inFlight_.size(); ++k) {
            const TEntryNames& earlier = inFlight_[k]->names;
            if (SameFile(earlier.file, names.file) || earlier.backupKey == names.backupKey) through = k + 1;
        }
        for (; through > 0; --through) FinishOldest();
    }

    // The entry's sync handed to a worker; the entry waits in flight.
    void StartSync(std::unique_ptr<TPendingEntry> entry) {
        entry->worker = FreeWorker();
        TWorkerThread& worker = workers_[entry->worker];
        // The entry this worker synced before is committed: what may still
        // run there cannot fail.
        worker.Wait();
        TPendingEntry& pending = *entry;
        inFlight_.push_back(std::move(entry));
        worker.Start([&pending] {
            if (const TBatchSyncHook& hook = SyncHook()) hook(pending.path);
            pending.Sync();
        });
    }

    // A worker that no entry in flight has, the first that is idle, so that
    // a thread is started only when those started are all busy; one still
    // freeing an old backup's data is waited for only when no other is
    // idle.
    size_t FreeWorker() {
        std::array<bool, kEntriesInFlight> taken{};
        for (const std::unique_ptr<TPendingEntry>& entry : inFlight_) taken[entry->worker] = true;
        size_t free = kEntriesInFlight;
        for (size_t k = 0; k < kEntriesInFlight; ++k) {
            if (taken[k]) continue;
            if (workers_[k].Done()) return k;
            if (free == kEntriesInFlight) free = k;
        }
        return free;
    }

    // The oldest entry in flight, once synced: its own checks made and
    // committed, or its failure thrown. The entries after one that fails
    // are dropped untouched, once their syncs have ended.
    void FinishOldest() {
        const std::unique_ptr<TPendingEntry> entry = std::move(inFlight_.front());
        inFlight_.pop_front();
        try {
            TWorkerThread& worker = workers_[entry->worker];
            worker.Wait();
            auto oldBackup = std::make_shared<TRemovedData>(Commit(*entry));
            // Its data are freed there while the batch goes on.
            worker.Start([oldBackup]() mutable { oldBackup.reset(); });
        } catch (...) {
            for (const std::unique_ptr<TPendingEntry>& later : inFlight_) workers_[later->worker].Finish();
            inFlight_.clear();
            throw;
        }
    }

    // The leading entries whose syncs are done, so that each takes its
    // names as soon as it may.
    void FinishSynced() {
        while (!inFlight_.empty() && workers_[inFlight_.front()->worker].Done()) FinishOldest();
    }

    void FinishAll() {
        while (!inFlight_.empty()) FinishOldest();
    }

    // One read of the file and one write of its result: the backup is the
    // original's data under a second name, and the result streams, a line
    // at a time, to a temporary that replaces the file once the backup is in
    // place. A file whose line breaks are not all CR LF, or whose data other
    // names share, gets a backup written anew instead. Everything is written
    // out here, so that a failing write shows before the next file is read.
    std::unique_ptr<TPendingEntry> Prepare(const fs::path& path, TEntryNames names) {
        auto entry = std::make_unique<TPendingEntry>();
        entry->path = path;
        entry->names = std::move(names);
        const fs::path backup = ChangeFileExt(path, ".bak");
        const std::string shownPath = DisplayPath(path);
        const std::string shownBackup = DisplayPath(backup);
        // Asked before the file is opened here: on Windows, this process's
        // own reading would count as a program using it.
        if (FileExists(path)) RefuseBlockedReplacement(path);
        std::optional<TLineReader> reader(std::in_place, path, kInputLimit);
        entry->read = ReadIdentity(*reader, path);
        if (!MayWrite(path)) throw EFCreateError(path);
        // A backup's name is the program's choice, so a link there is none
        // of its business: writing through it would change another file.
        if (const auto link = LinkRefusalAt(backup))
            Refuse(TCryptRefusal::BackupLink, kBackupLinkText, {shownPath, shownBackup, link->reason});
        if (!writtenBackups_.contains(entry->names.backupKey))
            entry->linkedBackup.emplace(path, backup, BackupRules(fs::path()));
        TAtomicFile& result = entry->result.emplace(path);
        entry->done = step_.Rewrite(path, *reader, result);
        const bool breaksAreCrLf = reader->BreaksAreCrLf();
        // No handle stays open on the file that its result replaces: Windows
        // refuses to rename over an open file, whatever its sharing.
        reader.reset();
        if (entry->linkedBackup && !breaksAreCrLf && step_.BackupAsLines()) {
            entry->linkedBackup.reset();
            WriteLinesOf(path, entry->backupOfLines.emplace(backup, BackupRules(path)));
        }
        result.Flush();
        return entry;
    }

    // Nothing takes a name before everything that can be checked is: the
    // writes, that both names may be replaced, and that the file is still
    // the one read. The old backup is kept aside until the result is in
    // place, and put back should the result's own rename fail. What the old
    // backup held on the disk is returned, to be freed.
    TRemovedData Commit(TPendingEntry& entry) {
        // Everything that can fail before a rename; the syncs are done.
        entry.result->CheckCommit();
        if (entry.linkedBackup) entry.linkedBackup->CheckCommit();
        if (entry.backupOfLines) entry.backupOfLines->CheckCommit();
        RefuseChangedSince(entry.path, entry.read);
        std::function<void()> commitBackup;
        if (entry.linkedBackup) commitBackup = [&] { entry.linkedBackup->Commit(); };
        if (entry.backupOfLines) commitBackup = [&] { entry.backupOfLines->Commit(); };
        TRemovedData oldBackup =
            CommitEntry(entry.path, ChangeFileExt(entry.path, ".bak"), entry.read, *entry.result, commitBackup);
        if (commitBackup) writtenBackups_.insert(entry.names.backupKey);
        if (entry.done) entry.done();
        return oldBackup;
    }

    // `text` is a refusal of EncryptTexts.h: the operation refused, then the names.
    [[noreturn]] void Refuse(TCryptRefusal kind, std::string_view text,
                             std::initializer_list<std::string_view> names) const {
        RefuseEntry(step_, kind, text, names);
    }

    TFileIdentity ReadIdentity(const TLineReader& reader, const fs::path& path) const {
        const std::optional<TFileIdentity> read = reader.Identity();
        if (!read) throw EFOpenError(path);
        RefuseChangedSince(path, *read);
        return *read;
    }

    // Another program saving the file meanwhile (a new file renamed over
    // it, or a write into it) must not have its text replaced by a result
    // made from the old one.
    void RefuseChangedSince(const fs::path& path, const TFileIdentity& read) const {
        const std::optional<TFileIdentity> now = IdentityOf(path);
        if (!now || !now->Unchanged(read)) Refuse(TCryptRefusal::FileChanged, kFileChangedText, {DisplayPath(path)});
    }

    // The renames of an entry as one step that no interrupt cuts in half:
    // the old backup aside, the new backup in, the result in, the old
    // backup gone. They only rename, all syncs and checks being done. A
    // failure inside undoes what the step did: the old backup takes its
    // name again, or, when it cannot, stays kept and the message says
    // where; it is never deleted before the new backup is in with its
    // result. Returned: what the deleted old backup held on the disk.
    TRemovedData CommitEntry(const fs::path& path, const fs::path& backup, const TFileIdentity& read,
                             TAtomicFile& result, const std::function<void()>& commitBackup) const {
        TRemovedData left;
        WithInterruptsDeferred([&] {
            if (!commitBackup) {
                result.Commit();
                return;
            }
            TKeptAside oldBackup(backup);
            bool backupIn = false;
            try {
                commitBackup();
                backupIn = true;
                RefuseChangedSince(path, read);
                result.Commit();
            } catch (...) {
                if (!oldBackup.PutBack(backupIn))
                    throw EBackupKept(FillText(kOldBackupKeptText, {CurrentErrorMessage(), DisplayPath(backup),
                                                                    DisplayPath(oldBackup.KeptName())}));
                throw;
            }
            left = oldBackup.Release();
        });
        return left;
    }

    // Before any file changes, the list is checked by one rule of sameness
    // (SameFile: one identity where both names exist, one name as the file
    // system compares names where not): no backup may be another listed
    // file (its own file's second name, as a commit cut short leaves it, is
    // no other file), and two listed files whose backups are one would leave
    // one of them without a backup, unless they are one file listed twice,
    // which keeps its first backup.
    void RefuseUnsafeList(const std::vector<fs::path>& files) const {
        struct TEntry {
            fs::path file;
            fs::path backup;
            TSameness fileSameness;
            TSameness backupSameness;
        };
        std::vector<TEntry> entries;
        for (const fs::path& file : files) {
            if (file.empty()) continue;
            const fs::path backup = ChangeFileExt(file, ".bak");
            entries.push_back({file, backup, SamenessOf(file), SamenessOf(backup)});
        }
        for (size_t k = 0; k < entries.size(); ++k) {
            const TEntry& entry = entries[k];
            for (const TEntry& listed : entries)
                if (SameFile(entry.backupSameness, listed.fileSameness) &&
                    (entry.backupSameness.key == listed.fileSameness.key ||
                     !SameFile(entry.fileSameness, listed.fileSameness)))
                    Refuse(TCryptRefusal::BackupIsListed, kBackupIsListedText,
                           {DisplayPath(entry.file), DisplayPath(entry.backup)});
            for (size_t earlier = 0; earlier < k; ++earlier) {
                const TEntry& owner = entries[earlier];
                if (SameFile(owner.backupSameness, entry.backupSameness) &&
                    !SameFile(owner.fileSameness, entry.fileSameness))
                    Refuse(TCryptRefusal::BackupsShareName, kBackupsShareNameText,
                           {DisplayPath(owner.file), DisplayPath(entry.file), DisplayPath(entry.backup)});
            }
        }
    }

    // Each folder the batch writes into (beside the name as listed, and
    // beside a link's target) is locked for the whole batch, so a second run
    // can never work on a file this one is working on. Once locked, what an
    // earlier run cut short left there is put right first.
    void LockFolders(const std::vector<fs::path>& files) {
        std::error_code ec;
        // Each folder is put right once: locked, it gets nothing new to put right.
        std::set<fs::path> recovered;
        for (const fs::path& file : files) {
            if (file.empty()) continue;
            const fs::path listed = fs::absolute(file, ec);
            for (const fs::path& folder : {listed.parent_path(), fs::weakly_canonical(listed, ec).parent_path()}) {
                const TFolderLock lock = locks_.Take(folder);
                if (lock == TFolderLock::Held)
                    Refuse(TCryptRefusal::FolderBusy, kCryptFolderBusyText, {DisplayPath(folder)});
                if (lock == TFolderLock::Unlockable)
                    Refuse(TCryptRefusal::FolderUnlockable, kCryptFolderUnlockableText, {DisplayPath(folder)});
                if (recovered.insert(folder).second) RefuseLeftovers(folder);
            }
        }
    }

    // An old backup that a run cut short kept aside is put back where its
    // name is free; one whose name holds a backup again is named to the
    // user, as only the user can tell which of the two to keep.
    void RefuseLeftovers(const fs::path& folder) const {
        for (const TKeptLeftover& left : RecoverKeptFiles(folder)) {
            if (left.from.empty()) Refuse(TCryptRefusal::KeptBackupLeft, kKeptFileLeftText, {DisplayPath(left.kept)});
            Refuse(TCryptRefusal::KeptBackupLeft, kKeptBackupLeftText,
                   {DisplayPath(left.kept), DisplayPath(left.from)});
        }
    }

    static TWriteRules BackupRules(const fs::path& permissionsOf) {
        TWriteRules rules;
        rules.followLink = false;
        rules.permissionsOf = permissionsOf;
        return rules;
    }

    // The lines of the file, each followed by CR LF.
    static void WriteLinesOf(const fs::path& path, TAtomicFile& file) {
        TLineReader reader(path, kInputLimit);
        for (TAnsiText line; reader.Next(line);) file.WriteLine(line);
        file.Flush();
    }

    TBatchStep& step_;
    std::set<fs::path> writtenBackups_;  // by NameKey
    TFolderLocks locks_;
    // In list order. The workers are joined before the entries they may be
    // syncing go.
    std::deque<std::unique_ptr<TPendingEntry>> inFlight_;
    std::array<TWorkerThread, kEntriesInFlight> workers_;
};

// Each line enciphered or deciphered, the header line put in front or
// taken off.
class TCipherStep : public TBatchStep {
public:
    TCipherStep(TCryptMode mode, TAnsiView key, TCryptBatchHost& host) : mode_(mode), crypt_(mode), host_(host) {
        crypt_.SetKey(key);
        header_ = crypt_.HeaderLine();
    }

    std::string_view RefusedOperation() const override {
        return mode_ == TCryptMode::Encipher ? kCannotEncipherText : kCannotDecipherText;
    }

    bool BackupAsLines() const override { return true; }

    void Starting(const fs::path& path) override { host_.ShowStatus(FillText(kCryptStatusText, {DisplayPath(path)})); }

    // Each line is checked as it is written, to the temporary that takes
    // the file's place only once all of it has passed: a refusal comes
    // before the file or its backup changes. The first line is read whole,
    // to be checked against the header or to follow it; each line after it
    // is transformed piece by piece from the block it was read into
    // straight into the block that is written.
    TEntryDone Rewrite(const fs::path& path, TLineReader& reader, TAtomicFile& result) override {
        const std::string file = DisplayPath(path);
        if (TAnsiText first; reader.Next(first)) {
            if (mode_ == TCryptMode::Decipher) RefuseForeignHeader(file, first);
            if (HasControlByte(first)) RefuseControlByte(file, 1);
            if (mode_ == TCryptMode::Encipher) {
                result.WriteLine(header_);
                crypt_.TransformText(first.MutableBytes());
                result.WriteLine(first);
            }
            // Made once for the file: the state of the line being read.
            struct TLineState {
                bool inCircle = true;
                size_t keyAt = 0;
            } line;
            const std::function<void(TAnsiView)> take = [&](TAnsiView piece) {
                line.inCircle =
                    crypt_.TransformPiece(piece.Bytes(), result.Extend(piece.size()), line.keyAt) && line.inCircle;
            };
            for (size_t number = 2; reader.NextInPieces(take); ++number) {
                if (!line.inCircle) RefuseControlByte(file, number);
                result.Write("\r\n");
                line = {};
            }
        }
        if (reader.CutAtNul()) RefuseEntry(*this, TCryptRefusal::NulInFile, kNulInFileText, {file});
        return {};
    }

private:
    // A file to decipher starts with the header line. One that is not the
    // header this key makes was enciphered with another key, or by a program
    // with another header key: deciphered, it would turn into garbage, so
    // the host decides.
    void RefuseForeignHeader(const std::string& file, const TAnsiText& line) const {
        if (!line.starts_with(kCryptHeaderMark))
            RefuseEntry(*this, TCryptRefusal::NotEnciphered, kNotEncipheredText, {file});
        if (line != header_ && !host_.ConfirmKeyMismatch(file))
            RefuseEntry(*this, TCryptRefusal::KeyMismatch, kKeyMismatchText, {file});
    }

    [[noreturn]] void RefuseControlByte(const std::string& file, size_t line) const {
        RefuseEntry(*this, TCryptRefusal::ControlByteInLine, kControlByteInLineText, {file, std::to_string(line)});
    }

    TCryptMode mode_;
    TCrypt crypt_;
    TAnsiText header_;
    TCryptBatchHost& host_;
};

}  // namespace

void RefuseEntry(const TBatchStep& step, TCryptRefusal kind, std::string_view text,
                 std::initializer_list<std::string_view> names) {
    std::vector<std::string_view> values = {step.RefusedOperation()};
    values.insert(values.end(), names);
    throw ECryptRefused(kind, FillText(text, values));
}

void RunFileBatch(const std::vector<fs::path>& files, TBatchStep& step) {
    TBatchRun(files, step).ProcessAll(files);
}

void SetBatchSyncHook(TBatchSyncHook hook) {
    SyncHook() = std::move(hook);
}

TAnsiText CryptKeyBytes(std::u16string_view key) {
    if (const auto bad = FindUnencodable(key))
        throw ECryptRefused(TCryptRefusal::KeyUnencodable,
                            FillText(kKeyCharacterUnencodableText, {CodePointName(CodePointAt(key, *bad))}));
    return UnicodeToCp932(key);
}

TAnsiText KeyForBatch(const std::vector<fs::path>& files, const std::function<TAnsiText()>& readKey) {
    return files.empty() ? TAnsiText() : readKey();
}

TBatchOutcome RunCryptBatch(const std::vector<fs::path>& files, TCryptMode mode, TAnsiView key, TCryptBatchHost& host) {
    if (files.empty()) {
        host.ShowStatus(std::string(kCryptNoEntriesText));
        return TBatchOutcome::NoEntries;
    }
    // Bytes below 32 lie outside the cipher's circle: enciphered they can turn
    // into a line break, and deciphering never gives them back.
    if (HasControlByte(key)) throw ECryptRefused(TCryptRefusal::KeyControlByte, std::string(kKeyControlByteText));
    TCipherStep step(mode, key, host);
    RunFileBatch(files, step);
    host.ShowStatus(std::string(kCryptFinishedText));
    host.ShowMessage(std::string(kCryptFinishedText));
    return TBatchOutcome::Finished;
}

}  // namespace orbel

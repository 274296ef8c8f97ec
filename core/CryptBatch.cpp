#include "CryptBatch.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "CodePage932.h"
#include "FileIO.h"
#include "FileSystem.h"
#include "FillText.h"
#include "LineList.h"
#include "Paths.h"
#include "Unicode.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

// One spelling per file, so that "a.txt" and "./a.txt" count as the same.
fs::path SameFileKey(const fs::path& path) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : key;
}

class TBatchRun {
public:
    TBatchRun(const std::vector<fs::path>& files, CryptMode mode, TAnsiView key, TCryptBatchHost& host)
        : mode_(mode), crypt_(mode), host_(host) {
        crypt_.SetKey(key);
        header_ = crypt_.HeaderLine();
        for (const fs::path& file : files)
            if (!file.empty()) listed_.insert(SameFileKey(file));
        RefuseSharedBackups(files);
        LockFolders(files);
    }

    // One read of the file and one write of its result: the backup is the
    // original's data under a second name, and the result streams, a line
    // at a time, to a temporary that replaces the file once the backup is in
    // place. A file whose line breaks are not all CR LF gets a backup written
    // from its lines instead, as a line list writes them.
    void Process(const fs::path& path) {
        host_.ShowStatus(FillText(kCryptStatusText, {DisplayPath(path)}));
        std::optional<TLineReader> reader(std::in_place, path, kInputLimit);
        const fs::path backup = ChangeFileExt(path, ".bak");
        const fs::path backupKey = SameFileKey(backup);
        const std::string shownPath = DisplayPath(path), shownBackup = DisplayPath(backup);
        if (listed_.contains(backupKey)) Refuse(kBackupIsListedText, {shownPath, shownBackup});
        // A backup's name is the program's choice, so a link there is none
        // of its business: writing through it would change another file.
        if (HasLinkLoop(backup)) Refuse(kBackupLinkLoopText, {shownPath, shownBackup});
        if (IsLink(backup)) Refuse(kBackupIsLinkText, {shownPath, shownBackup});
        if (!MayWrite(path)) throw EFCreateError(path);
        std::optional<TLinkedCopy> linkedBackup;
        if (!writtenBackups_.contains(backupKey)) linkedBackup.emplace(path, backup, BackupRules(fs::path()));
        TAtomicFile result(path);
        Transform(path, *reader, result);
        const bool breaksAreCrLf = reader->BreaksAreCrLf();
        // No handle stays open on the file that its result replaces: Windows
        // refuses to rename over an open file, whatever its sharing.
        reader.reset();
        std::optional<TAtomicFile> backupOfLines;
        if (linkedBackup && !breaksAreCrLf) {
            linkedBackup.reset();
            backupOfLines.emplace(backup, BackupRules(path));
            WriteLinesOf(path, *backupOfLines);
        }
        // Everything is written before the backup takes its name, so a
        // failing write changes nothing.
        result.Flush();
        if (linkedBackup) linkedBackup->Commit();
        if (backupOfLines) backupOfLines->Commit();
        if (linkedBackup || backupOfLines) writtenBackups_.insert(backupKey);
        result.Commit();
    }

private:
    // `text` is a refusal of CoreTexts.h: the operation refused, then the names.
    [[noreturn]] void Refuse(std::string_view text, std::initializer_list<std::string_view> names) const {
        std::vector<std::string_view> values = {mode_ == kEncipher ? kCannotEncipherText : kCannotDecipherText};
        values.insert(values.end(), names);
        throw ECryptRefused(FillText(text, values));
    }

    // Two listed files whose backups share one name would leave one of them
    // without a backup; the same file listed twice keeps its first one.
    void RefuseSharedBackups(const std::vector<fs::path>& files) const {
        std::map<fs::path, fs::path> ownerOfBackup;
        for (const fs::path& file : files) {
            if (file.empty()) continue;
            const fs::path backup = ChangeFileExt(file, ".bak");
            const fs::path backupKey = SameFileKey(backup);
            if (listed_.contains(backupKey)) continue;  // refused at its entry
            const auto [owner, added] = ownerOfBackup.emplace(backupKey, file);
            if (!added && SameFileKey(owner->second) != SameFileKey(file))
                Refuse(kBackupsShareNameText, {DisplayPath(owner->second), DisplayPath(file), DisplayPath(backup)});
        }
    }

    // Each folder the batch writes into (beside the name as listed, and
    // beside a link's target) is locked for the whole batch, so a second run
    // can never work on a file this one is working on.
    void LockFolders(const std::vector<fs::path>& files) {
        std::error_code ec;
        for (const fs::path& file : files) {
            if (file.empty()) continue;
            for (const fs::path& folder : {fs::absolute(file, ec).parent_path(), SameFileKey(file).parent_path()})
                if (!locks_.Lock(folder)) Refuse(kCryptFolderBusyText, {DisplayPath(folder)});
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

    // Each line is checked before it is written: a refusal comes before the
    // file or its backup changes.
    void Transform(const fs::path& path, TLineReader& reader, TAtomicFile& result) const {
        const std::string file = DisplayPath(path);
        TAnsiText line;
        for (size_t i = 0; reader.Next(line); ++i) {
            if (i == 0 && mode_ == kDecipher && !line.starts_with(kCryptHeaderMark)) Refuse(kNotEncipheredText, {file});
            if (HasControlByte(line)) Refuse(kControlByteInLineText, {file, std::to_string(i + 1)});
            if (i == 0 && mode_ == kDecipher) continue;
            if (i == 0) result.WriteLine(header_);
            crypt_.TransformInPlace(line.MutableBytes());
            result.WriteLine(line);
        }
        if (reader.CutAtNul()) Refuse(kNulInFileText, {file});
    }

    CryptMode mode_;
    TCrypt crypt_;
    TAnsiText header_;
    TCryptBatchHost& host_;
    std::set<fs::path> listed_;
    std::set<fs::path> writtenBackups_;
    TFolderLocks locks_;
};

}  // namespace

TAnsiText CryptKeyBytes(std::u16string_view key) {
    if (const auto bad = FindUnencodable(key))
        throw ECryptRefused(FillText(kKeyCharacterUnencodableText, {CodePointName(CodePointAt(key, *bad))}));
    return UnicodeToCp932(key);
}

TBatchOutcome RunCryptBatch(const std::vector<fs::path>& files, CryptMode mode, TAnsiView key, TCryptBatchHost& host) {
    if (mode != kEncipher && mode != kDecipher) throw std::invalid_argument("RunCryptBatch: unknown mode");
    if (files.empty()) {
        host.ShowStatus(std::string(kCryptNoEntriesText));
        return TBatchOutcome::NoEntries;
    }
    // Bytes below 32 lie outside the cipher's circle: enciphered they can turn
    // into a line break, and deciphering never gives them back.
    if (HasControlByte(key)) throw ECryptRefused(std::string(kKeyControlByteText));
    TBatchRun run(files, mode, key, host);
    for (const fs::path& path : files) run.Process(path);
    host.ShowStatus(std::string(kCryptFinishedText));
    host.ShowMessage(std::string(kCryptFinishedText));
    return TBatchOutcome::Finished;
}

}  // namespace orbel

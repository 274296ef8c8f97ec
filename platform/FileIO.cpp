#include "platform/FileIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/FileErrors.h"
#include "platform/FileMetadata.h"
#include "platform/NativeFile.h"
#include "platform/NativePath.h"
#include "platform/PlatformTexts.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

bool HasLinkLoop(const fs::path& path) {
    std::error_code ec;
    (void)fs::status(path, ec);
    return ec == std::errc::too_many_symbolic_link_levels;
}

// The file a write goes to: the name itself, or a link's target when the
// rules follow links. A name that is no link is written as it stands: in a
// folder that loops, the write fails as wherever the name cannot be made.
fs::path WriteTarget(const fs::path& requested, const TWriteRules& rules) {
    if (!IsLink(requested)) return requested;
    const TLinkRefusal link = *LinkRefusalAt(requested);
    if (link.loop || !rules.followLink) throw EFCreateError(requested, link.reason);
    std::error_code ec;
    return fs::weakly_canonical(fs::absolute(requested, ec), ec);
}

[[noreturn]] void ThrowTooLarge(const fs::path& path, std::uintmax_t limit) {
    throw ETooLarge(FillText(kFileSubjectText, {DisplayPath(path)}), limit);
}

// Where a read may stop: at the file's end, or at the end of the block that
// holds its first NUL.
enum class TReadTo { End, Nul };

// Reads block by block into the string, at most one block past the limit.
// The string is sized once for a file of known size, so its bytes are not
// copied again as it grows; a file that grows meanwhile is still bounded.
std::string ReadBounded(const fs::path& path, std::uintmax_t limit, TReadTo readTo) {
    constexpr size_t kBlock = 1 << 16;
    if (!FileExists(path)) throw EFOpenError(path);
    RefuseLargerThan(path, limit);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    TFilePtr f(OpenForReading(path));
    if (!f) throw EFOpenError(path);
    std::string bytes;
    if (!ec) bytes.reserve(size + kBlock);
    for (;;) {
        const size_t start = bytes.size();
        bytes.resize(start + kBlock);
        const size_t got = std::fread(bytes.data() + start, 1, kBlock, f.get());
        bytes.resize(start + got);
        if (bytes.size() > limit) ThrowTooLarge(path, limit);
        if (got < kBlock) break;
        if (readTo == TReadTo::Nul && std::string_view(bytes).substr(start).find('\0') != std::string_view::npos) break;
    }
    if (std::ferror(f.get())) throw EFOpenError(path);
    return bytes;
}

}  // namespace

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void RefuseLargerThan(const fs::path& path, std::uintmax_t limit) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > limit) ThrowTooLarge(path, limit);
}

std::string ReadFileBytes(const fs::path& path, std::uintmax_t limit) {
    return ReadBounded(path, limit, TReadTo::End);
}

std::string ReadFileUpToNul(const fs::path& path, std::uintmax_t limit) {
    return ReadBounded(path, limit, TReadTo::Nul);
}

std::optional<TLinkRefusal> LinkRefusalAt(const fs::path& name) {
    // The loop first: a name in a folder that loops cannot be looked at
    // itself, so it shows as no link.
    if (HasLinkLoop(name)) return TLinkRefusal{true, kLinkLoopReason};
    if (IsLink(name)) return TLinkRefusal{false, kLinkReason};
    return std::nullopt;
}

namespace {

// Whether the target may be replaced: not a folder, not marked against it,
// not held by another program, not a file this user may not write, a name
// its file system can hold.
void CheckNotBlocked(const fs::path& requested, const fs::path& target) {
    switch (ReplaceBlockerOf(target)) {
        case TReplaceBlocker::None:
            return;
        case TReplaceBlocker::Protected:
            throw EFCreateError(requested, kProtectedReason);
        case TReplaceBlocker::InUse:
            throw EFCreateError(requested, kInUseReason);
    }
}

void CheckReplaceable(const fs::path& requested, const fs::path& target) {
    std::error_code ec;
    const bool exists = fs::is_regular_file(target, ec);
    if (exists) CheckNotBlocked(requested, target);
    if (fs::is_directory(target, ec) || (exists && !MayWrite(target))) throw EFCreateError(requested);
    if (!NameFits(target)) throw EFCreateError(requested, kNameTooLongReason);
}

// Where the written file takes its permissions, owner and group from.
fs::path PermissionsModel(const fs::path& target, const TWriteRules& rules) {
    if (!rules.permissionsOf.empty()) return rules.permissionsOf;
    return FileExists(target) ? target : fs::path();
}

void ThrowUnlessReplaced(TReplaceResult result, const fs::path& requested) {
    switch (result) {
        case TReplaceResult::Replaced:
            return;
        case TReplaceResult::WriteFailed:
            throw EWriteError(requested);
        case TReplaceResult::NameTooLong:
            throw EFCreateError(requested, kNameTooLongReason);
        case TReplaceResult::InUse:
            throw EFCreateError(requested, kInUseReason);
        case TReplaceResult::Failed:
            throw EFCreateError(requested);
    }
}

TRenameHook& RenameHook() {
    static TRenameHook hook;
    return hook;
}

// False when a test's hook fails the change of this name.
bool RenameAllowed(const fs::path& name) {
    const TRenameHook& hook = RenameHook();
    return !hook || hook(name);
}

// The commit's rename, after its checks.
void RenameInto(TTemporaryFile& temp, const fs::path& requested, const fs::path& target, const TFolderHandle* folder) {
    if (!RenameAllowed(target)) throw EFCreateError(requested);
    ThrowUnlessReplaced(folder ? temp.Replace(*folder, target.filename()) : temp.Replace(target), requested);
}

// 64 KiB: larger blocks make no fewer bytes to copy, and the write calls
// of 64 KiB are few against the time they copy in (1,600 for 100 MB); the
// block is much of the memory a conversion or a batch holds.
constexpr size_t kWriteBlock = size_t{1} << 16;

}  // namespace

TAtomicFile::TAtomicFile(const fs::path& path, const TWriteRules& rules, const TFolderHandle* temporaryFolder)
    : requested_(path),
      target_(WriteTarget(path, rules)),
      temp_(temporaryFolder ? TTemporaryFile(*temporaryFolder, PermissionsModel(target_, rules))
                            : TTemporaryFile(target_.parent_path(), PermissionsModel(target_, rules))) {
    if (!temp_.IsOpen()) throw EFCreateError(requested_);
}

// The block is made once, at its full size, so that gathering never holds
// more than it.
void TAtomicFile::Write(std::string_view bytes) {
    if (bytes.size() >= kWriteBlock) {
        WriteBlock();
        if (!temp_.Write(bytes)) throw EWriteError(requested_);
        return;
    }
    std::memcpy(Extend(bytes.size()), bytes.data(), bytes.size());
}

// A line and its break that fit the block go in with one check, as most
// lines do; the others as two writes.
void TAtomicFile::WriteLine(TAnsiView line) {
    const std::string_view bytes = line.Bytes();
    if (bytes.size() + 2 <= kWriteBlock) {
        char* const room = Extend(bytes.size() + 2);
        std::memcpy(room, bytes.data(), bytes.size());
        room[bytes.size()] = '\r';
        room[bytes.size() + 1] = '\n';
        return;
    }
    Write(bytes);
    Write("\r\n");
}

// The room is always in a block, even for no bytes, so that it may be
// copied into whatever the size.
char* TAtomicFile::Extend(size_t size) {
    if (gathered_ + size > blockSize_) WriteBlock();
    if (!block_ || size > blockSize_) {
        blockSize_ = std::max(size, kWriteBlock);
        block_ = std::make_unique_for_overwrite<char[]>(blockSize_);
    }
    char* const room = block_.get() + gathered_;
    gathered_ += size;
    return room;
}

void TAtomicFile::WriteBlock() {
    if (!temp_.Write(std::string_view(block_.get(), gathered_))) throw EWriteError(requested_);
    gathered_ = 0;
}

void TAtomicFile::Flush() {
    WriteBlock();
    // Flushed from outside, the file is most often complete: the block's
    // memory goes now rather than with the file, which may wait a while for
    // its commit.
    block_.reset();
    blockSize_ = 0;
}

void TAtomicFile::Sync() {
    Flush();
    if (!temp_.Sync()) throw EWriteError(requested_);
}

void TAtomicFile::CheckCommit() {
    Flush();
    ThrowUnlessReplaced(temp_.Prepare(), requested_);
    CheckReplaceable(requested_, target_);
    checked_ = true;
}

void TAtomicFile::Commit() {
    if (!checked_) CheckCommit();
    RenameInto(temp_, requested_, target_, nullptr);
}

void TAtomicFile::Commit(const TFolderHandle& folder) {
    if (!checked_) CheckCommit();
    RenameInto(temp_, requested_, target_, &folder);
}

void WriteFileAtomically(const fs::path& requested, std::string_view bytes, const TWriteRules& rules) {
    TAtomicFile file(requested, rules);
    file.Write(bytes);
    file.Commit();
}

TLinkedCopy::TLinkedCopy(const fs::path& source, const fs::path& target, const TWriteRules& rules)
    : requested_(target),
      target_(WriteTarget(target, rules)),
      temp_(TTemporaryFile::LinkOrCopy(source, target_.parent_path())) {
    if (!temp_.IsOpen()) throw EFCreateError(requested_);
}

void TLinkedCopy::Sync() {
    if (!temp_.Sync()) throw EWriteError(requested_);
}

void TLinkedCopy::CheckCommit() {
    ThrowUnlessReplaced(temp_.Prepare(), requested_);
    CheckReplaceable(requested_, target_);
    checked_ = true;
}

void TLinkedCopy::Commit() {
    if (!checked_) CheckCommit();
    RenameInto(temp_, requested_, target_, nullptr);
}

namespace {

constexpr std::string_view kKeptFolder = ".orbel-kept";
constexpr std::string_view kOldKeptPrefix = ".orbel-kept-";
constexpr size_t kOldKeptDigits = 16;

// A kept file of the form older runs made: ".orbel-kept-<16 hex digits>".
bool IsOldKeptName(const fs::path& name) {
    const std::string text = PathToUtf8(name);
    if (text.size() != kOldKeptPrefix.size() + kOldKeptDigits || !text.starts_with(kOldKeptPrefix)) return false;
    return text.find_first_not_of("0123456789abcdef", kOldKeptPrefix.size()) == std::string::npos;
}

bool IsRealFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

bool NameIsFree(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

bool Rename(const fs::path& from, const fs::path& to) {
    if (!RenameAllowed(to)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

// The kept folder goes once it holds nothing; what it held on the disk
// stays in `left`.
void RemoveKeptFolderIfEmpty(const fs::path& keptFolder, TRemovedData& left) {
    std::error_code ec;
    if (IsRealFolder(keptFolder) && fs::is_empty(keptFolder, ec) && !ec) left.RemoveName(keptFolder);
}

void RemoveKeptFolderIfEmpty(const fs::path& keptFolder) {
    TRemovedData left;
    RemoveKeptFolderIfEmpty(keptFolder, left);
}

}  // namespace

TKeptAside::TKeptAside(const fs::path& path) : path_(path) {
    if (!FileExists(path) || IsLink(path)) return;
    const fs::path keptFolder = path.parent_path() / kKeptFolder;
    std::error_code ec;
    fs::create_directory(keptFolder, ec);
    const fs::path aside = keptFolder / path.filename();
    if (!IsRealFolder(keptFolder) || !NameIsFree(aside) || !Rename(path, aside)) {
        RemoveKeptFolderIfEmpty(keptFolder);
        throw EFCreateError(path);
    }
    aside_ = aside;
}

TKeptAside::~TKeptAside() {
    if (!settled_) PutBack(true);
}

bool TKeptAside::PutBack(bool taken) noexcept {
    settled_ = true;
    if (aside_.empty()) {
        std::error_code ec;
        if (taken && !IsLink(path_)) fs::remove(path_, ec);
        return true;
    }
    if (!Rename(aside_, path_)) return false;
    RemoveKeptFolderIfEmpty(aside_.parent_path());
    aside_.clear();
    return true;
}

TRemovedData TKeptAside::Release() noexcept {
    settled_ = true;
    TRemovedData left;
    if (aside_.empty() || !RenameAllowed(aside_)) return left;
    if (left.RemoveName(aside_)) RemoveKeptFolderIfEmpty(aside_.parent_path(), left);
    aside_.clear();
    return left;
}

std::vector<TKeptLeftover> RecoverKeptFiles(const fs::path& folder) {
    std::vector<TKeptLeftover> left;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (IsOldKeptName(it->path().filename())) left.push_back({it->path(), {}});
    const fs::path keptFolder = folder / kKeptFolder;
    if (!IsRealFolder(keptFolder)) return left;
    // Listed whole before any is moved, as a folder being read is not changed.
    std::vector<fs::path> kept;
    for (fs::directory_iterator it(keptFolder, ec), end; !ec && it != end; it.increment(ec)) kept.push_back(it->path());
    for (const fs::path& file : kept) {
        const fs::path from = folder / file.filename();
        if (NameIsFree(from) && Rename(file, from)) continue;
        left.push_back({file, from});
    }
    RemoveKeptFolderIfEmpty(keptFolder);
    return left;
}

void SetRenameHook(TRenameHook hook) {
    RenameHook() = std::move(hook);
}

void RefuseBlockedReplacement(const fs::path& path) {
    CheckNotBlocked(path, path);
}

}  // namespace orbel

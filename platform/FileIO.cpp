#include "platform/FileIO.h"

#include <cstdio>
#include <memory>
#include <random>

#include "platform/FileErrors.h"
#include "platform/FileMetadata.h"
#include "platform/NativeFile.h"
#include "platform/PlatformTexts.h"
#include "text/FillText.h"

namespace fs = std::filesystem;

namespace orbel {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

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
    FilePtr f(OpenForReading(path));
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
        case TReplaceResult::Failed:
            throw EFCreateError(requested);
    }
}

constexpr size_t kWriteBlock = size_t{1} << 20;

}  // namespace

TAtomicFile::TAtomicFile(const fs::path& path, const TWriteRules& rules, const TFolderHandle* temporaryFolder)
    : requested_(path),
      target_(WriteTarget(path, rules)),
      temp_(temporaryFolder ? TTemporaryFile(*temporaryFolder, PermissionsModel(target_, rules))
                            : TTemporaryFile(target_.parent_path(), PermissionsModel(target_, rules))) {
    if (!temp_.IsOpen()) throw EFCreateError(requested_);
}

void TAtomicFile::Write(std::string_view bytes) {
    if (block_.size() + bytes.size() <= kWriteBlock) {
        block_ += bytes;
        return;
    }
    Flush();
    if (bytes.size() >= kWriteBlock) {
        if (!temp_.Write(bytes)) throw EWriteError(requested_);
    } else {
        block_ = bytes;
    }
}

void TAtomicFile::WriteLine(TAnsiView line) {
    Write(line.Bytes());
    Write("\r\n");
}

void TAtomicFile::Flush() {
    if (!temp_.Write(block_)) throw EWriteError(requested_);
    block_.clear();
}

void TAtomicFile::CheckCommit() {
    Flush();
    CheckReplaceable(requested_, target_);
}

void TAtomicFile::Commit() {
    CheckCommit();
    ThrowUnlessReplaced(temp_.Replace(target_), requested_);
}

void TAtomicFile::Commit(const TFolderHandle& folder) {
    CheckCommit();
    ThrowUnlessReplaced(temp_.Replace(folder, target_.filename()), requested_);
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

void TLinkedCopy::CheckCommit() const {
    CheckReplaceable(requested_, target_);
}

void TLinkedCopy::Commit() {
    CheckCommit();
    ThrowUnlessReplaced(temp_.Replace(target_), requested_);
}

namespace {

// Short whatever the kept file's name, so that it always fits.
fs::path KeptName(const fs::path& path) {
    static std::mt19937_64 random{std::random_device{}()};
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random()));
    return path.parent_path() / (std::string(".orbel-kept-") + digits);
}

}  // namespace

TKeptAside::TKeptAside(const fs::path& path) : path_(path) {
    if (!FileExists(path) || IsLink(path)) return;
    std::error_code ec;
    const fs::path aside = KeptName(path);
    if (fs::exists(fs::symlink_status(aside, ec))) throw EFCreateError(path);
    fs::rename(path, aside, ec);
    if (ec) throw EFCreateError(path);
    aside_ = aside;
}

TKeptAside::~TKeptAside() {
    std::error_code ec;
    if (!aside_.empty()) fs::remove(aside_, ec);
}

void TKeptAside::PutBack() noexcept {
    std::error_code ec;
    if (aside_.empty()) {
        if (!IsLink(path_)) fs::remove(path_, ec);
        return;
    }
    fs::rename(aside_, path_, ec);
    if (!ec) aside_.clear();
}

void RefuseBlockedReplacement(const fs::path& path) {
    CheckNotBlocked(path, path);
}

}  // namespace orbel

/*
 * FixFiles gives a TFixStep to RunFileBatch, which calls Rewrite once per file with a reader over
 * the file's lines and a result to write them into. Rewrite first runs the same check the user
 * sees into a TFixGathering sink, which keeps only the edits --fix makes and notes whether any
 * finding blocks the file. It then streams the lines a second time, making each line's edits with
 * ApplyLineEdits. An enciphered file is deciphered line by line, edited and enciphered again.
 * Refusals go through RefuseEntry, and the callback Rewrite returns tells `fixed` how many fixes
 * were made.
 */
#include "check/FileFix.h"

#include <algorithm>

#include "check/CheckTexts.h"
#include "check/ControlFileCheck.h"
#include "check/DataFileCheck.h"
#include "check/FileEncoding.h"
#include "check/FindingKinds.h"
#include "check/PersonalityCheck.h"
#include "check/ShownText.h"
#include "core/Crypt.h"
#include "encrypt/CryptBatch.h"
#include "encrypt/EncryptTexts.h"
#include "platform/FileErrors.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "text/CodePage932.h"
#include "text/LineList.h"
#include "text/Unicode.h"

namespace fs = std::filesystem;

namespace orbel::check {

namespace {

// One file's fixes, from the check's own read of it. Only the edits are
// held, not the lines.
class TFixGathering : public TFindingSink {
public:
    explicit TFixGathering(const TFixOptions& options) : options_(options) {}

    void Report(const TFinding& finding) override {
        // This is set before FixApplies filters, because blocking findings such as a wrong
        // encoding carry no fix and would otherwise be dropped unseen.
        blocked_ = blocked_ || FixBlocks(finding);
        if (!FixApplies(finding, options_)) return;
        ++fixes_;
        // One finding asking for CR LF makes every break in the file CR LF, since the check
        // reports all other breaks as a single finding.
        crLf_ = crLf_ || finding.fix.lineBreaksToCrLf;
        edits_.insert(edits_.end(), finding.fix.edits.begin(), finding.fix.edits.end());
    }
    void Unreadable(const std::string& /*message*/) override {}

    // The edits in the order of their lines and columns.
    std::vector<TEdit> Edits() {
        // The sort is stable, so edits at the same spot keep the order they were reported in;
        // ApplyLineEdits then skips any edit that starts before the end of the one made just
        // before it.
        std::ranges::stable_sort(edits_, [](const TEdit& a, const TEdit& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return std::move(edits_);
    }
    size_t Fixes() const { return fixes_; }
    bool BreaksToCrLf() const { return crLf_; }
    bool Blocked() const { return blocked_; }

private:
    const TFixOptions& options_;
    std::vector<TEdit> edits_;
    size_t fixes_ = 0;
    bool crLf_ = false;
    bool blocked_ = false;
};

// How many bytes the character at `at` takes, as the check's decoding
// counts characters: a double-byte code is one, and so is a byte that
// starts no character.
size_t CharacterBytes(std::string_view bytes, size_t at, bool markFirst) {
    if (markFirst && at == 0 && bytes.starts_with(kUtf8ByteOrderMark)) return kUtf8ByteOrderMark.size();
    // A lead byte takes two bytes only when the pair decodes to a single character; otherwise it
    // counts alone, as the check counts a stray byte.
    if (at + 1 < bytes.size() && IsCp932LeadByte(static_cast<unsigned char>(bytes[at])) &&
        Cp932ToUnicode(TAnsiView::FromBytes(bytes.substr(at, 2))).size() == 1)
        return 2;
    return 1;
}

std::string_view BreakBytes(TLineBreak end) {
    switch (end) {
        case TLineBreak::CrLf:
            return "\r\n";
        case TLineBreak::Cr:
            return "\r";
        case TLineBreak::Lf:
            return "\n";
        // A last line without a break gets no bytes, and neither does a NUL, since the NUL and
        // everything after it are never read.
        default:
            return "";
    }
}

// Each file's lines with their edits made, a line at a time, in the
// batch's commit; an enciphered file deciphered line by line with its key
// and enciphered again, its header line kept.
class TFixStep : public TBatchStep {
public:
    TFixStep(const TFixOptions& options, const std::function<void(const fs::path&, size_t)>& fixed)
        : options_(options), fixed_(fixed) {}

    std::string_view RefusedOperation() const override { return kCannotFixText; }

    // The backup is what the author had, byte for byte.
    bool BackupAsLines() const override { return false; }

    TEntryDone Rewrite(const fs::path& path, TLineReader& reader, TAtomicFile& result) override {
        const std::string file = DisplayPath(path);
        TFixGathering found(options_);
        // A file the check could not look into (no key, another key, or enciphered twice) has
        // unknown edits, so it is refused rather than copied.
        if (Check(path, found) != TFileStatus::Checked)
            RefuseEntry(*this, TCryptRefusal::FixEnciphered, kFixEncipheredText, {file});
        if (found.Blocked()) RefuseEntry(*this, TCryptRefusal::FixBlocked, kFixBlockedText, {file});
        const std::vector<TEdit> edits = found.Edits();
        const size_t fixes = found.Fixes();
        auto next = edits.begin();
        TAnsiText line;
        // Lines are numbered from 1, as findings are, and the sorted edits are consumed in step,
        // so each line takes the run of edits bearing its number.
        for (size_t number = 1; reader.Next(line); ++number) {
            std::vector<TEdit> ofLine;
            for (; next != edits.end() && next->line == number; ++next) ofLine.push_back(*next);
            result.Write(FixedLine(file, number, line, ofLine).Bytes());
            // With CR LF asked for, "a\nb" becomes "a\r\nb": a break is added only where one was
            // read.
            result.Write(found.BreaksToCrLf() && reader.LastBreak() != TLineBreak::End
                             ? std::string_view("\r\n")
                             : BreakBytes(reader.LastBreak()));
        }
        // The reader stopped at a NUL, so writing the result would drop the rest of the file.
        if (reader.CutAtNul()) RefuseEntry(*this, TCryptRefusal::NulInFile, kNulInFileText, {file});
        return [this, path, fixes] { fixed_(path, fixes); };
    }

private:
    TFileStatus Check(const fs::path& path, TFindingSink& sink) const {
        // For a control file, the list of data files it returns is not needed here; only its
        // findings reach the sink.
        if (!IsControlFile(path)) return CheckDataFile(path, ShownPath(path), options_.key, sink);
        CheckControlFile(path, ShownPath(path), sink);
        return TFileStatus::Checked;
    }

    TAnsiText FixedLine(const std::string& file, size_t number, const TAnsiText& line,
                        const std::vector<TEdit>& edits) {
        if (number == 1) {
            // The step is reused for every file in the batch, so cipher state from the previous
            // file must not reach this one.
            crypt_.reset();
            std::string_view bytes = line.Bytes();
            if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
            // The check looked into an enciphered file only with its key.
            if (bytes.starts_with(kCryptHeaderMark.Bytes()) && options_.key) crypt_.emplace(*options_.key);
            // The header line is edited as read, never deciphered, and a mark before it counts as
            // one column.
            return ApplyLineEdits(line, edits, true);
        }
        if (!crypt_) return ApplyLineEdits(line, edits, false);
        // Edit columns refer to the deciphered text, because the check reported them on deciphered
        // lines.
        const TAnsiText plain = ApplyLineEdits(crypt_->decipher.TransformText(line), edits, false);
        // Enciphered, such a byte could turn into a line break.
        if (HasControlByte(plain))
            RefuseEntry(*this, TCryptRefusal::ControlByteInLine, kControlByteInLineText,
                        {file, std::to_string(number)});
        return crypt_->encipher.TransformText(plain);
    }

    struct TCryptPair {
        explicit TCryptPair(TAnsiView key) : decipher(TCryptMode::Decipher), encipher(TCryptMode::Encipher) {
            decipher.SetKey(key);
            encipher.SetKey(key);
        }
        TCrypt decipher;
        TCrypt encipher;
    };

    const TFixOptions& options_;
    const std::function<void(const fs::path&, size_t)>& fixed_;
    std::optional<TCryptPair> crypt_;
};

}  // namespace

bool FixApplies(const TFinding& finding, const TFixOptions& options) {
    if (finding.fix.Empty()) return false;
    // A fix renaming ".gif" to ".bmp" is made only when options.gif asks for it.
    return finding.kind->code != kGifImage.code || options.gif;
}

bool FixBlocks(const TFinding& finding) {
    return finding.kind->code == kWrongEncoding.code || finding.kind->code == kNulByte.code;
}

// The method walks the line with a byte offset `at` and a 1-based character `column`, copying up
// to each edit, dropping `length` characters, then appending the edit's UTF-8 text in code page
// 932. For example, "abcd" with {column 2, length 2, "X"} gives "aXd".
TAnsiText ApplyLineEdits(TAnsiView line, const std::vector<TEdit>& edits, bool markFirst) {
    if (edits.empty()) return TAnsiText(line);
    const std::string_view bytes = line.Bytes();
    std::string fixed;
    size_t at = 0;
    size_t column = 1;
    const auto skip = [&](size_t characters, bool keep) {
        for (; characters > 0 && at < bytes.size(); --characters, ++column) {
            const size_t length = CharacterBytes(bytes, at, markFirst);
            if (keep) fixed += bytes.substr(at, length);
            at += length;
        }
    };
    for (const TEdit& edit : edits) {
        if (edit.column < column) continue;  // overlapping an edit made: left for the next check
        skip(edit.column - column, true);
        skip(edit.length, false);
        fixed += UnicodeToCp932(Utf8ToUtf16(edit.text)).Bytes();
    }
    // The bytes after the last edit are kept unchanged.
    fixed += bytes.substr(at);
    return TAnsiText::FromBytes(std::move(fixed));
}

void FixFiles(const std::vector<fs::path>& files, const TFixOptions& options,
              const std::function<void(const fs::path&, size_t)>& fixed) {
    TFixStep step(options, fixed);
    RunFileBatch(files, step);
}

}  // namespace orbel::check

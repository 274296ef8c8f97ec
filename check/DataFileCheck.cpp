#include "check/DataFileCheck.h"

#include <algorithm>

#include "check/CheckTexts.h"
#include "check/FileEncoding.h"
#include "check/FindingKinds.h"
#include "check/LineCheck.h"
#include "check/LineDecoder.h"
#include "core/Crypt.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "text/CodePage932.h"
#include "text/FillText.h"
#include "text/LineBreaks.h"
#include "text/Unicode.h"

namespace orbel::check {

namespace {

// What one read of the file reports: every finding but those of a second
// conversion, or only those.
enum class TReadReports { AllButTwiceConverted, TwiceConvertedOnly };

// The lines that end in another break than CR LF, by break, and where the
// first of them ends.
struct TOtherBreaks {
    size_t lf = 0;
    size_t cr = 0;
    size_t line = 0;
    size_t column = 0;

    void Add(TLineBreak end, size_t at, size_t after) {
        if (lf + cr == 0) {
            line = at;
            column = after;
        }
        (end == TLineBreak::Lf ? lf : cr)++;
    }

    // "120 行が LF", and "、3 行が CR" when both occur.
    std::string Counts() const {
        std::string counts;
        for (const auto& [count, name] : {std::pair{lf, "LF"}, std::pair{cr, "CR"}}) {
            if (count == 0) continue;
            if (!counts.empty()) counts += kLineBreakListSeparator;
            counts += FillText(kLineBreakCountText, {std::to_string(count), name});
        }
        return counts;
    }
};

// Tells the sink how many of the file's bytes the lines read so far took,
// breaks included, for a caller that shows the check's progress.
class TReadProgress {
public:
    TReadProgress(const std::filesystem::path& path, const std::string& shown, TFindingSink& sink)
        : shown_(shown), sink_(sink) {
        std::error_code ec;
        size_ = std::filesystem::file_size(path, ec);
        if (ec) size_ = 0;
        sink_.Reading(shown_, 0, size_);
    }

    // The bytes of one line, `end` the break that ended it.
    void Line(std::uintmax_t bytes, TLineBreak end) {
        read_ += bytes + (end == TLineBreak::CrLf ? 2 : end == TLineBreak::End ? 0 : 1);
        sink_.Reading(shown_, read_, size_);
    }

    std::uintmax_t Size() const { return size_; }

private:
    const std::string& shown_;
    TFindingSink& sink_;
    std::uintmax_t size_ = 0;
    std::uintmax_t read_ = 0;
};

// One read of the file. The line checks of a second conversion are left to
// their own read, made only when they are not the file's rule (see
// CheckDataFile), so that memory holds one line either way.
class TDataFileRead {
public:
    TDataFileRead(const std::filesystem::path& path, const std::string& shown, const std::optional<TAnsiText>& key,
                  TFindingSink& sink, TReadReports reports, TFileEncoding encoding)
        : path_(path),
          shown_(shown),
          key_(key),
          sink_(sink),
          twiceOnly_(reports == TReadReports::TwiceConvertedOnly),
          encoding_(encoding) {
        sent_.path = shown;
        sent_.file = path;
    }

    // Enciphered when the file could not be looked into: no key, another
    // key than the one given, or enciphered twice.
    TFileStatus Run() {
        TLineReader reader(path_, kInputLimit);
        TReadProgress progress(path_, shown_, sink_);
        const std::uintmax_t size = progress.Size() > 0 ? progress.Size() : kInputLimit;
        TLineDecoder decoder(encoding_, std::min<std::uintmax_t>(size, kInputLimit));
        while (!sink_.StopRequested()) {
            decoder.Start(crypt_.has_value());
            std::uintmax_t bytes = 0;
            const auto take = [&](TAnsiView piece) {
                bytes += piece.Bytes().size();
                decoder.Take(piece);
            };
            if (!reader.NextInPieces(take)) break;
            decoder.Finish();
            progress.Line(bytes, reader.LastBreak());
            ++number_;
            if (!Line(decoder)) return TFileStatus::Enciphered;
            Break(reader.LastBreak());
        }
        if (sink_.StopRequested()) return TFileStatus::Checked;  // ended early: what was found is reported
        if (reader.CutAtNul() && !nulReported_) Report(number_ + 1, 1, kNulByte);
        if (breaks_.lf + breaks_.cr > 0)
            Report(breaks_.line, breaks_.column, kLineBreak, FillText(kLineBreakText, {breaks_.Counts()}),
                   {.edits = {}, .lineBreaksToCrLf = true});
        return TFileStatus::Checked;
    }

    size_t Lines() const { return checkedLines_; }
    // Lines with a tag spelling only a second conversion writes.
    size_t TwiceConvertedTagLines() const { return twiceTagLines_; }
    // Other lines with a pattern that starts as a second conversion's does.
    size_t TwiceConvertedPatternLines() const { return twicePatternLines_; }

private:
    // The line's bytes or characters, as read or, in an enciphered file,
    // deciphered. Line 1 may start with a byte-order mark, and be the header.
    bool Line(TLineDecoder& decoder) {
        shift_ = 0;
        std::string_view bytes = decoder.Bytes().Bytes();
        std::u16string* text = &decoder.Text();
        if (number_ == 1) {
            // The mark is line 1's first character, and what a fix removes.
            if (bytes.starts_with(kUtf8ByteOrderMark)) {
                if (encoding_ == TFileEncoding::Cp932)
                    Report(1, 1, kByteOrderMark, std::string(kByteOrderMarkText),
                           {.edits = {{1, 1, 1, ""}}, .lineBreaksToCrLf = false});
                bytes.remove_prefix(kUtf8ByteOrderMark.size());
                text->erase(0, std::min(text->size(), decoder.Decode(TAnsiView::FromBytes(kUtf8ByteOrderMark)).size()));
                shift_ = 1;
            }
            if (bytes.starts_with(kCryptHeaderMark.Bytes())) {
                lastLength_ = encoding_ == TFileEncoding::Cp932 ? decoder.Decode(TAnsiView::FromBytes(bytes)).size()
                                                                : text->size();
                return Header(TAnsiView::FromBytes(bytes), decoder.BytesWhole());
            }
        }
        TAnsiText plain;
        std::u16string deciphered;
        if (crypt_) {
            plain = crypt_->TransformText(TAnsiView::FromBytes(bytes));
            if (number_ == 2 && plain.Bytes().starts_with(kCryptHeaderMark.Bytes())) {
                Report(2, 1, kEncipheredTwice);
                return false;
            }
            bytes = plain.Bytes();
            if (encoding_ != TFileEncoding::Cp932) {
                deciphered = decoder.Decode(plain);
                text = &deciphered;
            }
        }
        ++checkedLines_;
        const TLineCheck check =
            encoding_ == TFileEncoding::Cp932 ? CheckLine(TAnsiView::FromBytes(bytes)) : CheckLine(*text);
        lastLength_ = check.characters;
        bool twice = false;
        for (const TLineFinding& finding : check.findings) {
            if (encoding_ == TFileEncoding::Utf8 && IsByteFinding(finding)) continue;
            const bool isTwice = IsTwiceConverted(finding);
            twice = twice || isTwice;
            if (isTwice == twiceOnly_) Send(finding);
        }
        twiceTagLines_ += twice;
        twicePatternLines_ += !twice && check.twiceConvertedPattern;
        return true;
    }

    // Into the finding the read keeps, which names the file once for all of
    // them.
    void Send(const TLineFinding& finding) {
        values_.assign(finding.values.begin(), finding.values.end());
        sent_.line = number_;
        sent_.column = finding.column + shift_;
        sent_.kind = finding.kind;
        sent_.message = FillText(finding.kind->text, values_);
        sent_.fix.edits.clear();
        for (const TLineEdit& edit : finding.edits)
            sent_.fix.edits.push_back({number_, edit.column + shift_, edit.length, edit.text});
        sink_.Report(sent_);
    }

    // The header line of an enciphered file: the lines after it are checked
    // deciphered, when there is a key. The header carries the key the file
    // was enciphered with, so a header this key does not make says the key
    // is wrong, also for text that would decipher into other valid bytes.
    // A header line too long to be kept whole is none that a key makes.
    bool Header(TAnsiView line, bool whole) {
        if (!key_) {
            Report(1, 1, kEnciphered);
            return false;
        }
        TCrypt encipher(TCryptMode::Encipher);
        encipher.SetKey(*key_);
        if (!whole || encipher.HeaderLine() != line) {
            Report(1, 1, kWrongKey);
            return false;
        }
        crypt_.emplace(TCryptMode::Decipher);
        crypt_->SetKey(*key_);
        return true;
    }

    // A NUL, which ends the text, and the breaks that are not CR LF, counted
    // for one finding at the end.
    void Break(TLineBreak end) {
        const size_t after = lastLength_ + shift_ + 1;
        if (end == TLineBreak::Nul) {
            Report(number_, after, kNulByte);
            nulReported_ = true;
        } else if (end == TLineBreak::Lf || end == TLineBreak::Cr) {
            breaks_.Add(end, number_, after);
        }
    }

    void Report(size_t line, size_t column, const TFindingKind& kind) {
        Report(line, column, kind, std::string(kind.text), {});
    }

    void Report(size_t line, size_t column, const TFindingKind& kind, std::string message, TFix fix) {
        if (!twiceOnly_) sink_.Report({shown_, line, column, &kind, std::move(message), path_, std::move(fix)});
    }

    const std::filesystem::path& path_;
    const std::string& shown_;
    const std::optional<TAnsiText>& key_;
    TFindingSink& sink_;
    bool twiceOnly_;
    TFileEncoding encoding_;
    std::optional<TCrypt> crypt_;
    size_t number_ = 0;
    size_t shift_ = 0;  // 1 on line 1 after a byte-order mark
    size_t lastLength_ = 0;
    size_t checkedLines_ = 0;
    size_t twiceTagLines_ = 0;
    size_t twicePatternLines_ = 0;
    TOtherBreaks breaks_;
    bool nulReported_ = false;
    TFinding sent_;
    std::vector<std::string_view> values_;
};

void ReportFile(const std::filesystem::path& path, const std::string& shown, TFindingSink& sink,
                const TFindingKind& kind, std::string message) {
    sink.Report({shown, 0, 0, &kind, std::move(message), path, {}});
}

}  // namespace

TFileStatus CheckDataFile(const std::filesystem::path& path, const std::string& shown,
                          const std::optional<TAnsiText>& key, TFindingSink& sink) {
    // A file in another encoding is said once. UTF-16 cannot be read as
    // lines of code page 932 at all; UTF-8 is read as UTF-8, without the
    // findings of single bytes it would give everywhere.
    const TFileEncoding encoding = GuessFileEncoding(path);
    if (encoding != TFileEncoding::Cp932) {
        const TLineReader opened(path, kInputLimit);  // a file that cannot be read says so first
        ReportFile(path, shown, sink, kWrongEncoding, FillText(kWrongEncodingText, {EncodingName(encoding)}));
    }
    if (encoding == TFileEncoding::Utf16Le || encoding == TFileEncoding::Utf16Be) return TFileStatus::Checked;
    TDataFileRead first(path, shown, key, sink, TReadReports::AllButTwiceConverted, encoding);
    const TFileStatus status = first.Run();
    if (status != TFileStatus::Checked) return status;
    // A file where most lines were converted twice gets one finding for all
    // of them; otherwise each such line is reported, from a second read. A
    // pattern starting "..*" counts only beside a tag's unmistakable sign.
    const size_t tags = first.TwiceConvertedTagLines();
    if (tags == 0) return status;
    if (2 * (tags + first.TwiceConvertedPatternLines()) > first.Lines())
        ReportFile(path, shown, sink, kConvertedTwice, std::string(kConvertedTwiceText));
    else
        TDataFileRead(path, shown, key, sink, TReadReports::TwiceConvertedOnly, encoding).Run();
    return status;
}

}  // namespace orbel::check

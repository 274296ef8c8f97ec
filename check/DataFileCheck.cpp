#include "check/DataFileCheck.h"

#include <algorithm>

#include "check/FindingKinds.h"
#include "check/LineCheck.h"
#include "core/Crypt.h"
#include "platform/FileIO.h"
#include "platform/LineFiles.h"
#include "text/CodePage932.h"
#include "text/FillText.h"
#include "text/LineBreaks.h"

namespace orbel::check {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// What one read of the file reports: every finding but those of a second
// conversion, or only those.
enum class TReadReports { AllButTwiceConverted, TwiceConvertedOnly };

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

    void Line(TAnsiView line, TLineBreak end) {
        read_ += line.Bytes().size() + (end == TLineBreak::CrLf ? 2 : end == TLineBreak::End ? 0 : 1);
        sink_.Reading(shown_, read_, size_);
    }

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
                  TFindingSink& sink, TReadReports reports)
        : path_(path), shown_(shown), key_(key), sink_(sink), twiceOnly_(reports == TReadReports::TwiceConvertedOnly) {}

    // False when the file could not be checked to its end: enciphered
    // without a key, or with another key than the one given.
    bool Run() {
        TLineReader reader(path_, kInputLimit);
        TReadProgress progress(path_, shown_, sink_);
        TAnsiText raw;
        while (!sink_.StopRequested() && reader.Next(raw)) {
            progress.Line(raw, reader.LastBreak());
            ++number_;
            if (!Line(raw)) return false;
            if (const auto end = reader.LastBreak(); end != TLineBreak::CrLf && end != TLineBreak::End) Break(end);
        }
        if (sink_.StopRequested()) return false;
        if (reader.CutAtNul() && !nulReported_) Report(number_ + 1, 1, kNulByte);
        return true;
    }

    size_t Lines() const { return checkedLines_; }
    size_t TwiceConvertedLines() const { return twiceLines_; }

private:
    bool Line(TAnsiView line) {
        if (number_ == 1) {
            if (line.Bytes().starts_with(kUtf8ByteOrderMark)) {
                Report(1, 1, kByteOrderMark);
                line = TAnsiView::FromBytes(line.Bytes().substr(kUtf8ByteOrderMark.size()));
            }
            if (line.Bytes().starts_with(kCryptHeaderMark.Bytes())) {
                lastLength_ = Cp932ToUnicode(line).size();
                return Header(line);
            }
        }
        TAnsiText plain;
        if (crypt_) {
            plain = crypt_->TransformText(line);
            line = plain;
        }
        const std::u16string text = Cp932ToUnicode(line);
        lastLength_ = text.size();
        ++checkedLines_;
        bool twice = false;
        for (const TLineFinding& finding : CheckDataLine(text)) {
            const bool isTwice = IsTwiceConverted(finding);
            twice = twice || isTwice;
            if (isTwice != twiceOnly_) continue;
            std::vector<std::string_view> values(finding.values.begin(), finding.values.end());
            sink_.Report({shown_, number_, finding.column, finding.kind, FillText(finding.kind->text, values)});
        }
        twiceLines_ += twice;
        return true;
    }

    // The header line of an enciphered file: the lines after it are checked
    // deciphered, when there is a key. The header carries the key the file
    // was enciphered with, so a header this key does not make says the key
    // is wrong, also for text that would decipher into other valid bytes.
    bool Header(TAnsiView line) {
        if (!key_) {
            Report(1, 1, kEnciphered);
            return false;
        }
        TCrypt encipher(CryptMode::Encipher);
        encipher.SetKey(*key_);
        if (encipher.HeaderLine() != line) {
            Report(1, 1, kWrongKey);
            return false;
        }
        crypt_.emplace(CryptMode::Decipher);
        crypt_->SetKey(*key_);
        return true;
    }

    // The first break that is not CR LF, and a NUL, which ends the text.
    void Break(TLineBreak end) {
        if (end == TLineBreak::Nul) {
            Report(number_, lastLength_ + 1, kNulByte);
            nulReported_ = true;
        } else if (!breakReported_) {
            Report(number_, lastLength_ + 1, kLineBreak);
            breakReported_ = true;
        }
    }

    void Report(size_t line, size_t column, const TFindingKind& kind) {
        if (!twiceOnly_) sink_.Report({shown_, line, column, &kind, std::string(kind.text)});
    }

    const std::filesystem::path& path_;
    const std::string& shown_;
    const std::optional<TAnsiText>& key_;
    TFindingSink& sink_;
    bool twiceOnly_;
    std::optional<TCrypt> crypt_;
    size_t number_ = 0;
    size_t lastLength_ = 0;
    size_t checkedLines_ = 0;
    size_t twiceLines_ = 0;
    bool breakReported_ = false;
    bool nulReported_ = false;
};

}  // namespace

void CheckDataFile(const std::filesystem::path& path, const std::string& shown, const std::optional<TAnsiText>& key,
                   TFindingSink& sink) {
    TDataFileRead first(path, shown, key, sink, TReadReports::AllButTwiceConverted);
    if (!first.Run()) return;
    // A file where most lines were converted twice gets one finding for all
    // of them; otherwise each such line is reported, from a second read.
    if (2 * first.TwiceConvertedLines() > first.Lines())
        sink.Report({shown, 0, 0, &kConvertedTwice, std::string(kConvertedTwiceText)});
    else if (first.TwiceConvertedLines() > 0)
        TDataFileRead(path, shown, key, sink, TReadReports::TwiceConvertedOnly).Run();
}

}  // namespace orbel::check

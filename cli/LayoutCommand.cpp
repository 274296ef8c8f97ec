#include "cli/LayoutCommand.h"

#include <algorithm>
#include <iostream>
#include <optional>

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/InputText.h"
#include "core/LayoutScript.h"
#include "core/OrbelErrors.h"
#include "core/ScriptLines.h"
#include "text/CodePage932.h"
#include "text/FillText.h"
#include "text/Unicode.h"

namespace orbel::cli {

namespace {

// Script text in and out: UTF-8 with the platform's line breaks, or code page
// 932 bytes with CR LF as Windows tools expect.
struct TScriptText {
    bool cp932;

    // With --cp932 the user declares the input ANSI text.
    std::u16string Decode(const std::string& bytes) const {
        return cp932 ? Cp932ToUnicode(TAnsiView::FromBytes(bytes)) : Utf8ToUtf16(bytes);
    }
    std::string_view Newline() const { return cp932 ? "\r\n" : "\n"; }
    static void Write(std::string_view bytes) {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteAsEncoded(std::u16string_view text) const {
        if (cp932)
            Write(UnicodeToCp932(text).Bytes());
        else
            Write(Utf16ToUtf8(text));
    }
    // Encoded a part at a time, never inside a surrogate pair, so that a
    // long line is not held a second time in its encoding.
    void WriteEncoded(std::u16string_view text) const {
        constexpr size_t kPart = size_t{1} << 15;
        while (!text.empty() && std::cout) {
            size_t take = std::min(text.size(), kPart);
            if (take < text.size() && text[take - 1] >= 0xD800 && text[take - 1] <= 0xDBFF) --take;
            WriteAsEncoded(text.substr(0, take));
            text.remove_prefix(take);
        }
    }
};

// The laid-out text, piece by piece as it is made, with its line breaks in
// the output convention and one final break.
class TScriptPrinter {
public:
    explicit TScriptPrinter(const TScriptText& text) : text_(text) {}

    void Print(std::u16string_view piece) {
        while (!piece.empty() && std::cout) {
            const size_t end = std::min(piece.find(u"\r\n"), piece.size());
            text_.WriteEncoded(piece.substr(0, end));
            endsWithBreak_ = end < piece.size();
            if (endsWithBreak_) TScriptText::Write(text_.Newline());
            piece.remove_prefix(std::min(end + 2, piece.size()));
        }
    }
    void Finish() const {
        if (!endsWithBreak_) TScriptText::Write(text_.Newline());
    }

private:
    const TScriptText& text_;
    bool endsWithBreak_ = false;
};

struct TScriptInput {
    TScriptText text;
    std::optional<std::string> file;  // standard input without one

    const std::string* File() const { return file ? &*file : nullptr; }
};

const std::vector<TOptionUsage> kScriptOptions = {
    {"--cp932", "", "UTF-8 ではなくコードページ 932 (Shift_JIS) のバイトで読み書きする"},
};

TScriptInput ParseScriptArguments(const std::vector<std::string>& args, const TCommandUsage& usage) {
    const TArguments parsed(args, usage);
    if (parsed.Positional().size() > 1) throw EUsage(std::string(kOneFileOnlyText));
    TScriptInput input{TScriptText{parsed.Has("--cp932")}, std::nullopt};
    if (!parsed.Positional().empty()) input.file = parsed.Positional()[0];
    return input;
}

}  // namespace

const TCommandUsage kLayoutUsage = {
    "layout", "[FILE]", "FILE (なければ標準入力) の 1 行目を字下げした複数の行に整形します。", kScriptOptions};
const TCommandUsage kJoinUsage = {"join", "[FILE]", "FILE (なければ標準入力) の行を、字下げを除いて 1 行に連結します。",
                                  kScriptOptions};

// Only the first line is read. A NUL in it ends the text there, and the
// layout of what is left would not be the line's: refused, as join refuses
// it. A NUL in a later line is never read.
int LayoutCommand(const std::vector<std::string>& args) {
    const TScriptInput input = ParseScriptArguments(args, kLayoutUsage);
    std::u16string first;
    {
        TInputLines lines(input.File(), kInputLimit, TNulByte::EndsText);
        std::string line;
        if (lines.Next(line)) first = input.text.Decode(line);
        lines.ThrowIfFailed();
        if (lines.CutAtNul()) throw Exception(FillText(kLayoutNulText, {lines.Source()}));
    }
    TScriptPrinter printer(input.text);
    try {
        LayoutScriptInPieces(first, [&](std::u16string_view piece) { printer.Print(piece); });
        printer.Finish();
    } catch (const EInvalidOrbelScript& error) {
        PrintText(std::cerr, error.Message());
        return kExitFailed;
    }
    return kExitDone;
}

// Line by line as the lines arrive: the joined text is printed as it grows,
// and reading stops once the output has failed. A NUL ends the text, as in
// every file the program reads, and then the joined text is not the input's:
// refused, and the line printed so far is left without its line break.
int JoinCommand(const std::vector<std::string>& args) {
    const TScriptInput input = ParseScriptArguments(args, kJoinUsage);
    TInputLines lines(input.File(), kInputLimit, TNulByte::EndsText);
    std::string line;
    while (std::cout && lines.Next(line)) input.text.WriteEncoded(WithoutIndent(input.text.Decode(line)));
    lines.ThrowIfFailed();
    if (lines.CutAtNul()) throw Exception(FillText(kJoinNulText, {lines.Source()}));
    TScriptText::Write(input.text.Newline());
    return kExitDone;
}

}  // namespace orbel::cli

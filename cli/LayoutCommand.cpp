#include "LayoutCommand.h"

#include <iostream>

#include "Arguments.h"
#include "CodePage932.h"
#include "Console.h"
#include "ExitStatus.h"
#include "InputText.h"
#include "LayoutScript.h"
#include "LineList.h"
#include "ScriptLines.h"
#include "Unicode.h"

namespace orbel::cli {

namespace {

// Script text in and out: UTF-8 with the platform's line breaks, or code page
// 932 bytes with CR LF as Windows tools expect.
struct TScriptText {
    bool cp932;

    std::u16string Decode(const std::string& bytes) const { return cp932 ? Cp932ToUnicode(bytes) : Utf8ToUtf16(bytes); }
    std::string Encode(const std::u16string& text) const { return cp932 ? UnicodeToCp932(text) : Utf16ToUtf8(text); }
    // The text with its line breaks in the output convention and one final break.
    // Built whole and written at once: a deep layout has millions of short lines.
    void Print(const std::u16string& text) const {
        const std::string_view newline = cp932 ? "\r\n" : "\n";
        const std::string encoded = Encode(text);
        std::string out;
        out.reserve(encoded.size() + newline.size());  // a layout's breaks are CR LF: no longer than this
        ForEachLine(encoded, [&](std::string_view line) { out.append(line).append(newline); });
        if (out.empty()) out = newline;
        std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
        std::cout.flush();
    }
};

struct TScriptInput {
    TScriptText text;
    TLineList lines;
};

TScriptInput ReadScript(const std::vector<std::string>& args) {
    const TArguments parsed(args, {"--cp932"}, {});
    if (parsed.Positional().size() > 1) throw EUsage("ファイルは一つだけ指定してください");
    const std::string* file = parsed.Positional().empty() ? nullptr : &parsed.Positional()[0];
    return {TScriptText{parsed.Has("--cp932")}, SplitLines(ReadInput(file)).lines};
}

}  // namespace

int LayoutCommand(const std::vector<std::string>& args) {
    const TScriptInput input = ReadScript(args);
    const std::u16string first = input.lines.empty() ? std::u16string() : input.text.Decode(input.lines[0]);
    try {
        input.text.Print(LayoutScript(first));
    } catch (const EInvalidOrbelScript&) {
        PrintText(std::cerr, kBracesNotClosedMessage);
        return kExitFailed;
    }
    return kExitDone;
}

int JoinCommand(const std::vector<std::string>& args) {
    const TScriptInput input = ReadScript(args);
    std::vector<std::u16string> lines;
    lines.reserve(input.lines.size());
    for (const auto& line : input.lines) lines.push_back(input.text.Decode(line));
    input.text.Print(LinizeLines(lines));
    return kExitDone;
}

}  // namespace orbel::cli

/*
 * Implements the two check outputs behind TCheckOutput. TCheckOutput counts each finding by
 * severity and each file by status, then hands it to the subclass's Print or PrintFile. The text
 * output prints a line per finding as it arrives and a summary line in Finish. The JSON output
 * writes the opening of its object when constructed and streams each finding at once. It holds the
 * file objects as strings until Finish closes the findings array and writes the files and the
 * summary. Finish must follow the last file, or the document is left open.
 */
#include "cli/CheckCommandOutput.h"

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <vector>

#include "check/FindingText.h"
#include "cli/Console.h"
#include "text/Unicode.h"

namespace orbel::cli {

namespace {

using check::TFileOutcome;
using check::TFileStatus;
using check::TFinding;
using check::TSeverity;
using nlohmann::ordered_json;

std::string Escape(const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

// One line per finding (check/FindingText.h), then the counts.
class TTextOutput : public TCheckOutput {
public:
    void Finish(size_t files) override {
        std::cout << check::SummaryLine(Count(TSeverity::Error), Count(TSeverity::Warning), Count(TSeverity::Note),
                                        files)
                  << "\n";
    }

protected:
    void Print(const TFinding& f) override { std::cout << check::FindingLine(f) << "\n"; }
};

ordered_json LineOrNull(size_t value, size_t line) {
    return line == 0 ? ordered_json() : ordered_json(value);
}

ordered_json FixObject(const check::TFix& fix) {
    // A finding without a fix gets null rather than an empty object.
    if (fix.Empty()) return ordered_json();
    ordered_json edits = ordered_json::array();
    for (const check::TEdit& e : fix.edits)
        edits.push_back({{"line", e.line}, {"column", e.column}, {"length", e.length}, {"text", e.text}});
    return {{"edits", edits}, {"lineBreaksToCrLf", fix.lineBreaksToCrLf}};
}

std::string Dumped(const ordered_json& value) {
    // Compact output with no indentation; bytes that are not valid UTF-8 are replaced with U+FFFD
    // instead of throwing.
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// One object: the format's version, the findings (written as they are
// found, so that memory does not grow with them), each file with its
// status, and the counts.
class TJsonOutput : public TCheckOutput {
public:
    // Written at construction, so a JSON output must only be made when the document is wanted. The
    // findings array stays open until Finish.
    TJsonOutput() { std::cout << "{\"format\":" << kJsonFormat << ",\"findings\":["; }

    void Finish(size_t /*files*/) override {
        // first_ is still true when no finding was printed, so the array closes right away as
        // "findings":[].
        std::cout << (first_ ? "]" : "\n]") << ",\"files\":[";
        for (size_t i = 0; i < files_.size(); ++i) std::cout << (i == 0 ? "\n  " : ",\n  ") << files_[i];
        std::cout << (files_.empty() ? "]" : "\n]") << ",\"summary\":" << Dumped(Summary()) << "}\n";
    }

protected:
    void Print(const TFinding& f) override {
        ordered_json object;
        object["path"] = JsonPathText(f.file);
        object["line"] = LineOrNull(f.line, f.line);
        object["column"] = LineOrNull(f.column, f.line);
        object["severity"] = check::SeverityName(f.kind->severity);
        object["code"] = f.kind->code;
        object["message"] = f.message;
        object["fix"] = FixObject(f.fix);
        std::cout << (first_ ? "\n  " : ",\n  ") << Dumped(object);
        first_ = false;
    }

    void PrintFile(const TFileOutcome& outcome) override {
        ordered_json object;
        object["path"] = JsonPathText(outcome.file);
        object["status"] = check::FileStatusName(outcome.status);
        object["message"] = outcome.message.empty() ? ordered_json() : ordered_json(outcome.message);
        // Dumped now but held, because the findings array is still open on standard output.
        files_.push_back(Dumped(object));
    }

private:
    static constexpr int kJsonFormat = 2;

    ordered_json Summary() const {
        return {{"errors", Count(TSeverity::Error)},
                {"warnings", Count(TSeverity::Warning)},
                {"notes", Count(TSeverity::Note)},
                {"checked", Files(TFileStatus::Checked)},
                {"unreadable", Files(TFileStatus::Unreadable)},
                {"enciphered", Files(TFileStatus::Enciphered)}};
    }

    // True until the first finding; it chooses between the opening line break and a comma
    // separator.
    bool first_ = true;
    std::vector<std::string> files_;  // one a file, few beside the findings
};

// A name's UTF-16 units as text: a lone surrogate (on POSIX, a byte that
// is no UTF-8, kept as U+DC00 + byte) as an escape, and "\" as `backslash`.
std::string NameText(std::u16string_view units, bool fromBytes, std::string_view backslash) {
    // Example with backslash "\\": the byte 0xFF kept as U+DCFF becomes the four characters \xff,
    // and a real "\" becomes two. This way an escape and a literal backslash cannot be confused.
    std::string text;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // The bound check on i + 1 makes a high surrogate at the end count as a lone one.
        const bool paired =
            c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (paired) {
            // i++ steps past the low surrogate, so the pair turns into one UTF-8 character.
            text += Utf16ToUtf8(units.substr(i++, 2));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            text += fromBytes ? Escape("\\x%02x", unsigned{KeptByteValue(c)}) : Escape("\\u%04x", c);
        } else if (c == u'\\') {
            text += backslash;
        } else {
            text += Utf16ToUtf8(units.substr(i, 1));
        }
    }
    return text;
}

// Windows' names are UTF-16, where "\" is only ever a delimiter; POSIX
// names are bytes, where it is a character.
template <class Native>
std::string NativeNameText(const Native& name) {
    // Windows' native characters are the size of char16_t; POSIX native names are char bytes.
    if constexpr (sizeof(typename Native::value_type) == sizeof(char16_t)) {
        const std::u16string units(name.begin(), name.end());
        return NameText(units, false, "/");
    } else {
        return NameText(Utf8ToUtf16(name), true, "\\\\");
    }
}

}  // namespace

void TCheckOutput::Report(const TFinding& finding) {
    // The severity indexes three counters, so its value must lie in 0..2; the same holds for the
    // status below.
    ++severities_[static_cast<size_t>(finding.kind->severity)];
    Print(finding);
}

void TCheckOutput::Unreadable(const std::string& message) {
    // The message goes to standard error, not into the output, so standard output stays a single
    // JSON document.
    ReportError(message);
}

void TCheckOutput::FileDone(const TFileOutcome& outcome) {
    ++statuses_[static_cast<size_t>(outcome.status)];
    PrintFile(outcome);
}

std::unique_ptr<TCheckOutput> MakeTextOutput() {
    return std::make_unique<TTextOutput>();
}

std::unique_ptr<TCheckOutput> MakeJsonOutput() {
    return std::make_unique<TJsonOutput>();
}

std::string JsonPathText(const std::filesystem::path& path) {
    return NativeNameText(path.native());
}

}  // namespace orbel::cli

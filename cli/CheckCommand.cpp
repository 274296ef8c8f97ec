#include "cli/CheckCommand.h"

#include <array>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "check/FindingText.h"
#include "check/PersonalityCheck.h"
#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/KeyFile.h"
#include "platform/NativePath.h"

namespace orbel::cli {

namespace {

using check::TFinding;
using check::TSeverity;

// Counts what it is given, and remembers whether a file could not be read.
class TCountingSink : public check::TFindingSink {
public:
    void Report(const TFinding& finding) override {
        ++counts_[static_cast<size_t>(finding.kind->severity)];
        Print(finding);
    }
    void Unreadable(const std::string& message) override {
        unreadable_ = true;
        ReportError(message);
    }
    size_t Count(TSeverity severity) const { return counts_[static_cast<size_t>(severity)]; }
    bool AnyUnreadable() const { return unreadable_; }
    virtual void Finish(size_t files) = 0;

protected:
    virtual void Print(const TFinding& finding) = 0;

private:
    std::array<size_t, 3> counts_{};
    bool unreadable_ = false;
};

// One line per finding (check/FindingText.h), then the counts.
class TTextSink : public TCountingSink {
public:
    void Finish(size_t files) override {
        std::cout << check::SummaryLine(Count(TSeverity::Error), Count(TSeverity::Warning), Count(TSeverity::Note),
                                        files)
                  << "\n";
    }

protected:
    void Print(const TFinding& f) override { std::cout << check::FindingLine(f) << "\n"; }
};

// One array of objects, each written as it is found, so that memory does
// not grow with the number of findings.
class TJsonSink : public TCountingSink {
public:
    TJsonSink() { std::cout << "["; }
    void Finish(size_t /*files*/) override { std::cout << (first_ ? "]\n" : "\n]\n"); }

protected:
    void Print(const TFinding& f) override {
        nlohmann::ordered_json object;
        object["path"] = f.path;
        object["line"] = f.line == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(f.line);
        object["column"] = f.line == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(f.column);
        object["severity"] = check::SeverityName(f.kind->severity);
        object["code"] = f.kind->code;
        object["message"] = f.message;
        std::cout << (first_ ? "\n  " : ",\n  ")
                  << object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        first_ = false;
    }

private:
    bool first_ = true;
};

enum class TFormat { Text, Json };

TFormat ParseFormat(const std::string* format) {
    if (!format || *format == "text") return TFormat::Text;
    if (*format == "json") return TFormat::Json;
    throw EUsage(std::string(kCheckFormatText));
}

std::unique_ptr<TCountingSink> MakeSink(TFormat format) {
    if (format == TFormat::Json) return std::make_unique<TJsonSink>();
    return std::make_unique<TTextSink>();
}

// A key that cannot be read, like a file that cannot be, ends with status 2.
TAnsiText KeyOrUsage(const std::string& keyFile) {
    try {
        return ReadKeyFile(keyFile);
    } catch (const EUsage&) {
        throw;
    } catch (const Exception& e) {
        throw EUsage(e.Message());
    }
}

}  // namespace

const TCommandUsage kCheckUsage = {
    "check",
    "PATH ...",
    "Checks converted 2.11 personalities: control files (.obc, with the data\n"
    "  files they name), folders (every .obc in them) and data files.",
    {
        {"--format", "text|json",
         "text: one line per finding, PATH:LINE:COLUMN: severity: message [code];\n"
         "json: one array of findings"},
        {"--key-file", "FILE",
         "the key of enciphered data files is its first line (UTF-8; - for\n"
         "standard input); without it they are not looked into"},
    },
};

int CheckCommand(const std::vector<std::string>& args) {
    const TArguments parsed(args, kCheckUsage);
    if (parsed.Positional().empty()) throw EUsage(std::string(kCheckNoPathText));
    const TFormat format = ParseFormat(parsed.Value("--format"));
    std::optional<TAnsiText> key;
    if (const std::string* keyFile = parsed.Value("--key-file")) key = KeyOrUsage(*keyFile);
    const std::unique_ptr<TCountingSink> sink = MakeSink(format);
    check::TPersonalityCheck check(*sink, std::move(key));
    for (const std::string& path : parsed.Positional()) check.CheckPath(PathFromUtf8(path));
    sink->Finish(check.FilesChecked());
    if (sink->AnyUnreadable()) return kExitUsage;
    return sink->Count(TSeverity::Error) + sink->Count(TSeverity::Warning) > 0 ? kExitFailed : kExitDone;
}

}  // namespace orbel::cli

#include "cli/CheckCommand.h"

#include <array>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "check/PersonalityCheck.h"
#include "cli/CliTexts.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/KeyFile.h"
#include "platform/NativePath.h"
#include "text/FillText.h"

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

// "PATH:LINE:COLUMN: severity: message [code]", as compilers write, and
// "PATH: severity: …" for a finding about a whole file; then the counts.
class TTextSink : public TCountingSink {
public:
    void Finish(size_t files) override {
        std::cout << FillText(kCheckSummaryText,
                              {std::to_string(Count(TSeverity::Error)), std::to_string(Count(TSeverity::Warning)),
                               std::to_string(Count(TSeverity::Note)), std::to_string(files)})
                  << "\n";
    }

protected:
    void Print(const TFinding& f) override {
        std::cout << f.path << ":";
        if (f.line != 0) std::cout << f.line << ":" << f.column << ":";
        std::cout << " " << check::SeverityName(f.kind->severity) << ": " << f.message << " [" << f.kind->code << "]\n";
    }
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
    "変換した 2.11 の人格を調べます: 制御ファイル (.obc と、それが指すデータファイル)、\n"
    "  フォルダ (中のすべての .obc)、データファイル。",
    {
        {"--format", "text|json",
         "text: 見つけたもの一つに 1 行、PATH:LINE:COLUMN: severity: message [code]。\n"
         "json: 見つけたものの配列一つ"},
        {"--key-file", "FILE",
         "暗号化されたデータファイルの鍵はこのファイルの 1 行目 (UTF-8。- なら\n"
         "標準入力)。指定しなければ中身は調べない"},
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

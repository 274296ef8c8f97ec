#pragma once
// What a check of a personality finds: where, how serious, a stable code
// for scripts and editors, and a message for the author.
#include <cstddef>
#include <string>
#include <string_view>

namespace orbel::check {

enum class TSeverity { Error, Warning, Note };

// A kind of finding: its code never changes, so scripts may match on it.
struct TFindingKind {
    std::string_view code;
    TSeverity severity;
    std::string_view text;  // a whole sentence of CheckTexts.h, with %1, %2 … to fill
};

struct TFinding {
    std::string path;   // as the user gave it or as the control file leads to it, made visible
    size_t line = 0;    // 1-based; 0 when the finding is about the whole file
    size_t column = 0;  // 1-based, in characters; 0 with line 0
    const TFindingKind* kind = nullptr;
    std::string message;  // the kind's text, filled
};

// Where the findings go, one at a time as they are found.
class TFindingSink {
public:
    virtual ~TFindingSink() = default;
    virtual void Report(const TFinding& finding) = 0;
    // A file that could not be read at all, and why; the check goes on with
    // the other files.
    virtual void Unreadable(const std::string& message) = 0;
};

std::string_view SeverityName(TSeverity severity);  // "error", "warning", "note"

}  // namespace orbel::check

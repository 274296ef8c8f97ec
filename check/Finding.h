#pragma once
// What a check of a personality finds: where, how serious, a stable code
// for scripts and editors, and a message for the author.
#include <cstddef>
#include <cstdint>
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

    // For a caller that shows the check as it goes and may end it early (the
    // window); a sink that needs neither keeps these defaults.
    // Asked before each line and each file: true ends the check there, with
    // what was found so far reported.
    virtual bool StopRequested() const { return false; }
    // How far the data file shown as `shown` has been read: `read` of its
    // `size` bytes (size 0 when it is not known).
    virtual void Reading(const std::string& /*shown*/, std::uintmax_t /*read*/, std::uintmax_t /*size*/) {}
};

std::string_view SeverityName(TSeverity severity);  // "error", "warning", "note"

}  // namespace orbel::check

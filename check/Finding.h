#pragma once
// What a check of a personality finds: where, how serious, a stable code
// for scripts and editors, a message for the author, and the mechanical fix
// when there is one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbel::check {

enum class TSeverity { Error, Warning, Note };

// A kind of finding: its code never changes, so scripts may match on it.
struct TFindingKind {
    std::string_view code;
    TSeverity severity;
    std::string_view text;  // a whole sentence of CheckTexts.h, with %1, %2 … to fill
};

// One change of a line's characters: `length` characters from `column` of
// `line` become `text` (UTF-8). Characters are counted as the line is read
// (a double-byte character counts one, a byte that starts no character
// counts one), and a byte-order mark at the start of a file is line 1's
// first character. Edits of one fix never overlap.
struct TEdit {
    size_t line = 0;    // 1-based
    size_t column = 0;  // 1-based
    size_t length = 0;
    std::string text;
    bool operator==(const TEdit&) const = default;
};

// What mends a finding without a choice to make: edits of its lines and,
// for a file's line breaks, every break written as CR LF. Empty when the
// author has to decide.
struct TFix {
    std::vector<TEdit> edits;
    bool lineBreaksToCrLf = false;
    bool Empty() const { return edits.empty() && !lineBreaksToCrLf; }
};

struct TFinding {
    std::string path;   // as the user gave it or as the control file leads to it, made visible
    size_t line = 0;    // 1-based; 0 when the finding is about the whole file
    size_t column = 0;  // 1-based, in characters; 0 with line 0
    const TFindingKind* kind = nullptr;
    std::string message;         // the kind's text, filled
    std::filesystem::path file;  // the file itself, as `path` names it
    TFix fix;
};

// How far a file was looked into.
enum class TFileStatus {
    Checked,     // read to its end (or to a NUL), its findings reported
    Unreadable,  // could not be read at all; the message says why
    Enciphered,  // enciphered, and not looked into (no key, a wrong key, or enciphered twice)
};

struct TFileOutcome {
    std::string path;  // made visible, as findings name it
    std::filesystem::path file;
    TFileStatus status = TFileStatus::Checked;
    std::string message;  // why it could not be read; empty otherwise
};

// Where the findings go, one at a time as they are found.
class TFindingSink {
public:
    virtual ~TFindingSink() = default;
    virtual void Report(const TFinding& finding) = 0;
    // A file that could not be read at all, and why; the check goes on with
    // the other files.
    virtual void Unreadable(const std::string& message) = 0;
    // Each file (or folder given) once it has been looked at, after its
    // findings and after Unreadable for one that could not be read.
    virtual void FileDone(const TFileOutcome& /*outcome*/) {}

    // For a caller that shows the check as it goes and may end it early (the
    // window); a sink that needs neither keeps these defaults.
    // Asked before each line and each file: true ends the check there, with
    // what was found so far reported.
    virtual bool StopRequested() const { return false; }
    // How far the data file shown as `shown` has been read: `read` of its
    // `size` bytes (size 0 when it is not known).
    virtual void Reading(const std::string& /*shown*/, std::uintmax_t /*read*/, std::uintmax_t /*size*/) {}
};

std::string_view SeverityName(TSeverity severity);    // "error", "warning", "note"
std::string_view FileStatusName(TFileStatus status);  // "checked", "unreadable", "enciphered"

}  // namespace orbel::check

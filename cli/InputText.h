#pragma once
// Reading the input of a command line by line, from a file named on the
// command line or from standard input, without reading further than asked:
// a command that needs only the first line stops there, also on a pipe that
// never ends.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/FileIO.h"
#include "text/LineBreaks.h"

namespace orbel::cli {

// What a NUL byte in the input is: the end of the text, as line lists take
// it, or a byte of its line like any other.
enum class TNulByte { EndsText, PartOfLine };

class TInputLines {
public:
    // The file, or standard input for "-" or no name; a name that is a pipe
    // or a device is read as standard input is. Lines split as line lists
    // split them, but a NUL byte is what `nul` says it is.
    // Throws EFOpenError for a file that cannot be read, ETooLarge for one
    // whose size is known to pass kInputLimit.
    TInputLines(const std::string* name, std::uintmax_t lineLimit, TNulByte nul);
    ~TInputLines();
    TInputLines(const TInputLines&) = delete;
    TInputLines& operator=(const TInputLines&) = delete;

    // The next line; false at the end of the text or when reading failed.
    // Throws ETooLarge for a line longer than the limit.
    bool Next(std::string& line);

    // Throws when reading stopped on an error rather than at the end.
    void ThrowIfFailed() const;
    // Whether reading stopped on an error.
    bool Failed() const { return failed_; }
    // True once the text has ended at a NUL byte.
    bool CutAtNul() const { return cutAtNul_; }

    // "ファイル <name>" or "標準入力", for messages about the input.
    std::string Source() const;

private:
    const std::string* name_;
    std::FILE* file_;
    std::uintmax_t lineLimit_;
    TNulByte nul_;
    bool ended_ = false;
    bool failed_ = false;
    bool cutAtNul_ = false;
    TCrAtBlockEnd crAtBlockEnd_;     // a CR ended the last line: an LF next belongs to it
    std::uintmax_t lineNumber_ = 0;  // lines already handed out
};

}  // namespace orbel::cli

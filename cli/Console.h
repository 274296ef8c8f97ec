#pragma once
// Terminal input and output of the command line. Everything printed is
// UTF-8; CR LF inside a text prints as a line break.
#include <iosfwd>
#include <optional>
#include <streambuf>
#include <string>

#include "platform/Terminal.h"  // StdinIsTerminal

namespace orbel::cli {

// Prints the text followed by a line break, CR LF and lone CRs as line breaks.
void PrintText(std::ostream& out, const std::string& text);

// The general error report's wording on standard error.
void ReportError(const std::string& message);

// Standard output through a buffer that checks every write and keeps the
// first failure; std::cout writes through it while the object lives.
class TCheckedOutput : public std::streambuf {
public:
    TCheckedOutput();
    ~TCheckedOutput() override;
    TCheckedOutput(const TCheckedOutput&) = delete;
    TCheckedOutput& operator=(const TCheckedOutput&) = delete;

    // Flushes and closes standard output; the message of the first failure
    // of any write, or nullopt when everything written reached its place.
    std::optional<std::string> Finish();

protected:
    int overflow(int c) override;
    int sync() override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;

private:
    bool Drain();
    bool Send(const char* bytes, size_t count);

    char buffer_[1 << 16];
    std::streambuf* previous_;
    int error_ = 0;
};

// Asks on the terminal; true for an answer starting with y or Y.
bool AskYesNo(const std::string& prompt);

// A line from the terminal without echo (at most `limit` bytes, longer is
// ETooLarge); nullopt at end of input. A console that hands over characters
// is read as characters (ReadConsoleLine), any other standard input as bytes.
std::optional<std::string> ReadSecretLine(const std::string& prompt, size_t limit);

}  // namespace orbel::cli

/*
 * Handles the command line's terminal output and input. TCheckedOutput makes itself std::cout's
 * buffer for its lifetime and gathers writes in a 64 KiB buffer. It sends them through
 * WriteStandardOutput and keeps the first error, so Finish can report it after closing standard
 * output. AskYesNo and ReadSecretLine read answers from standard input, the latter with echo
 * turned off.
 */
#include "cli/Console.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "cli/CliTexts.h"
#include "cli/InputText.h"
#include "platform/FileErrors.h"
#include "platform/Terminal.h"
#include "text/ErrorReport.h"
#include "text/FillText.h"

namespace orbel::cli {

// Each line is written as it stands in the text, its break as LF.
void PrintText(std::ostream& out, const std::string& text) {
    const std::string_view rest(text);
    size_t start = 0;
    for (size_t end = rest.find_first_of("\r\n"); end != std::string_view::npos;
         end = rest.find_first_of("\r\n", start)) {
        out.write(text.data() + start, static_cast<std::streamsize>(end - start)).put('\n');
        // A CR followed by LF counts as one break; a lone CR or a lone LF is one break each. So
        // "a\r\n\nb" prints a, an empty line, then b.
        start = end + (rest.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    // The last piece is written even when empty: "x\n" prints "x", then an empty line.
    out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start)).put('\n');
    out.flush();
}

void ReportError(const std::string& message) {
    PrintText(std::cerr, GeneralErrorText(message));
}

TCheckedOutput::TCheckedOutput() : previous_(std::cout.rdbuf(this)) {
    setp(buffer_, buffer_ + sizeof buffer_);
}

TCheckedOutput::~TCheckedOutput() {
    std::cout.rdbuf(previous_);
}

std::optional<std::string> TCheckedOutput::Finish() {
    std::cout.flush();
    Drain();
    // Closing is tried only when every write succeeded; otherwise the first write error is the one
    // reported.
    if (error_ == 0) error_ = CloseStandardOutput();
    if (error_ == 0) return std::nullopt;
    return FillText(kStdoutFailedText, {std::strerror(error_)});
}

int TCheckedOutput::overflow(int c) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int TCheckedOutput::sync() {
    return Drain() ? 0 : -1;
}

// A text larger than the buffer goes out directly, without a copy.
std::streamsize TCheckedOutput::xsputn(const char* bytes, std::streamsize count) {
    // The comparison is strict, so a write that exactly fills the free space also takes the direct
    // path.
    if (count < epptr() - pptr()) {
        std::memcpy(pptr(), bytes, static_cast<size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    // The buffered bytes are sent first, so output keeps its order.
    if (!Drain() || !Send(bytes, static_cast<size_t>(count))) return 0;
    return count;
}

bool TCheckedOutput::Drain() {
    const bool sent = Send(pbase(), static_cast<size_t>(pptr() - pbase()));
    // The buffer is reset even after a failure; Send drops everything after the first error
    // anyway.
    setp(buffer_, buffer_ + sizeof buffer_);
    return sent;
}

// After the first failure nothing more is sent: the output is already
// incomplete, and the first error is the one to report.
bool TCheckedOutput::Send(const char* bytes, size_t count) {
    if (error_ == 0 && count > 0) error_ = WriteStandardOutput(bytes, count);
    return error_ == 0;
}

bool AskYesNo(const std::string& prompt) {
    std::cout << prompt << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    // End of input or an empty answer means no.
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

std::optional<std::string> ReadSecretLine(const std::string& prompt, size_t limit) {
    std::cerr << prompt << std::flush;
    std::string line;
    bool got = false;
    WithoutEcho([&] {
        switch (ReadConsoleLine(line, limit)) {
            case TConsoleLine::Read:
                if (line.size() > limit)
                    throw ETooLarge(FillText(kInputLineText, {std::string(kStdinText), "1"}), limit);
                got = true;
                break;
            case TConsoleLine::AtEnd:
                break;
            // Non-console input is read as bytes, and a NUL stays part of the line.
            case TConsoleLine::StdinIsBytes: {
                TInputLines input(nullptr, limit, TNulByte::PartOfLine);
                got = input.Next(line);
                break;
            }
        }
    });
    // The Enter key was not echoed, so the line break is written here, on standard error next to
    // the prompt.
    std::cerr << '\n';
    if (!got) return std::nullopt;
    return line;
}

}  // namespace orbel::cli

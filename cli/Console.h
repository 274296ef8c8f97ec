#pragma once
// Terminal input and output of the command line. Everything printed is
// UTF-8; CR LF inside a text prints as a line break.
#include <iosfwd>
#include <optional>
#include <string>

namespace orbel::cli {

// Prints the text followed by a line break, CR LF and lone CRs as line breaks.
void PrintText(std::ostream& out, const std::string& text);

// The general error report's wording on standard error.
void ReportError(const std::string& message);

bool StdinIsTerminal();

// Asks on the terminal; true for an answer starting with y or Y.
bool AskYesNo(const std::string& prompt);

// A line from the terminal without echo; nullopt at end of input.
std::optional<std::string> ReadSecretLine(const std::string& prompt);

}  // namespace orbel::cli

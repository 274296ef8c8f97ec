/*
 * Formats findings, and the closing count line, as text.
 */
#include "check/FindingText.h"

#include "check/CheckTexts.h"
#include "text/FillText.h"

namespace orbel::check {

std::string FindingLine(const TFinding& f) {
    // The finding's kind must be set, because its severity and code are read through it.
    const std::string_view severity = SeverityName(f.kind->severity);
    std::string line;
    // The extra 48 covers the separators and both numbers.
    line.reserve(f.path.size() + f.message.size() + severity.size() + f.kind->code.size() + 48);
    line.append(f.path).append(":");
    // A line of 0 means the whole file, so no numbers are written: "a.txt: error: … [code]" rather
    // than "a.txt:3:5: error: … [code]".
    if (f.line != 0) line.append(std::to_string(f.line)).append(":").append(std::to_string(f.column)).append(":");
    line.append(" ").append(severity).append(": ").append(f.message).append(" [").append(f.kind->code).append("]");
    return line;
}

std::string SummaryLine(size_t errors, size_t warnings, size_t notes, size_t files) {
    return FillText(kCheckSummaryText,
                    {std::to_string(errors), std::to_string(warnings), std::to_string(notes), std::to_string(files)});
}

}  // namespace orbel::check

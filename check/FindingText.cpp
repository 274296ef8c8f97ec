#include "check/FindingText.h"

#include "check/CheckTexts.h"
#include "text/FillText.h"

namespace orbel::check {

std::string FindingLine(const TFinding& f) {
    std::string line = f.path + ":";
    if (f.line != 0) line += std::to_string(f.line) + ":" + std::to_string(f.column) + ":";
    line += " ";
    line += SeverityName(f.kind->severity);
    line += ": " + f.message + " [";
    line += f.kind->code;
    return line + "]";
}

std::string SummaryLine(size_t errors, size_t warnings, size_t notes, size_t files) {
    return FillText(kCheckSummaryText,
                    {std::to_string(errors), std::to_string(warnings), std::to_string(notes), std::to_string(files)});
}

}  // namespace orbel::check

#pragma once
// The text form of findings, as the command line prints them and the window
// copies them: one line per finding, then the counts.
#include <cstddef>
#include <string>

#include "check/Finding.h"

namespace orbel::check {

// "PATH:LINE:COLUMN: severity: message [code]", as compilers write, and
// "PATH: severity: message [code]" for a finding about a whole file; no
// line break.
std::string FindingLine(const TFinding& finding);

// "エラー N 件、警告 N 件、注意 N 件 (N ファイル)".
std::string SummaryLine(size_t errors, size_t warnings, size_t notes, size_t files);

}  // namespace orbel::check

#pragma once
#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace orbel::cli {

extern const TCommandUsage kCheckUsage;

// Checks converted personalities and prints what it finds, as text lines
// like a compiler's or as one JSON document.
int CheckCommand(const std::vector<std::string>& args);

}  // namespace orbel::cli

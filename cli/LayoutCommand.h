#pragma once
#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace orbel::cli {

extern const TCommandUsage kLayoutUsage;
extern const TCommandUsage kJoinUsage;

// Lays out the first line.
int LayoutCommand(const std::vector<std::string>& args);

// Joins all lines into one.
int JoinCommand(const std::vector<std::string>& args);

}  // namespace orbel::cli

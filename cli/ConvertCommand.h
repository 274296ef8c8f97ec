/*
 * Declares the convert command's usage and its entry function.
 */
#pragma once
#include <string>
#include <vector>

#include "cli/Arguments.h"

namespace orbel::cli {

extern const TCommandUsage kConvertUsage;

int ConvertCommand(const std::vector<std::string>& args);

}  // namespace orbel::cli

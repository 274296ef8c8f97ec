#pragma once
// The check of a 2.11 control file: its key and value lines as a conversion
// writes them, and the data folder and files it names.
#include <filesystem>
#include <string>
#include <vector>

#include "check/Finding.h"

namespace orbel::check {

// The data files the control file names that exist, to be checked in turn.
// Throws EFOpenError or ETooLarge when the file cannot be read.
std::vector<std::filesystem::path> CheckControlFile(const std::filesystem::path& path, const std::string& shown,
                                                    TFindingSink& sink);

}  // namespace orbel::check

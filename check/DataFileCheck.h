#pragma once
// The check of one data file, a line at a time.
#include <filesystem>
#include <optional>
#include <string>

#include "check/Finding.h"
#include "text/AnsiText.h"

namespace orbel::check {

// Whether the file was checked or, enciphered, not looked into. Throws
// EFOpenError or ETooLarge when the file cannot be read; findings made
// before that stay reported.
TFileStatus CheckDataFile(const std::filesystem::path& path, const std::string& shown,
                          const std::optional<TAnsiText>& key, TFindingSink& sink);

}  // namespace orbel::check

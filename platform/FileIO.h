#pragma once
// Whole-file reads and writes. A write never leaves a half-written file: the
// bytes go to a temporary file in the same folder, which then replaces the
// target by rename.
#include <filesystem>
#include <string>
#include <string_view>

namespace orbel {

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::filesystem::path& path);

// Throws EFOpenError when the file is missing, is a folder or cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Creates or replaces the file. Throws EFCreateError when it cannot be created
// or replaced (missing or read-only folder, read-only file, a folder of that
// name) and EWriteError when the write stops short; either way the target is
// left as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orbel

#pragma once
// Opening a file by its native name, which the C library takes as bytes on
// POSIX and as UTF-16 only through its wide calls on Windows.
#include <cstdio>
#include <filesystem>

namespace orbel {

// Opens an existing file for reading bytes; null when it cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& path);

}  // namespace orbel

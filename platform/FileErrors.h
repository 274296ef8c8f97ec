#pragma once
// The file errors that the platform services raise, and paths as messages
// show them. Messages are UTF-8 text.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/Exception.h"

namespace orbel {

// A file that is missing, is a folder or cannot be read.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::filesystem::path& path);
};

// A file that cannot be created or replaced.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::filesystem::path& path);
    // With the reason, a text that ends in "ため" (because).
    EFCreateError(const std::filesystem::path& path, std::string_view reason);
};

// A write that stopped short after the file was created.
class EWriteError : public Exception {
public:
    explicit EWriteError(const std::filesystem::path& path);
};

// An input past the size the program takes into memory, raised before more
// of it is read. `what` names the input as the subject of the sentence, as in
// "ファイル a.txt " or "標準入力の 1 行目".
class ETooLarge : public Exception {
public:
    ETooLarge(const std::string& what, std::uintmax_t limit);
};

// The path as shown in messages: its native bytes, made visible.
std::string DisplayPath(const std::filesystem::path& path);

}  // namespace orbel

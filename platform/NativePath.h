#pragma once
// Native paths and the program's text. A path holds the file system's own
// name: bytes on POSIX, UTF-16 on Windows. The program's text is UTF-8
// (arguments, messages, the log) or UTF-16 (names decoded from a
// personality's files). These functions turn one into the other without loss
// and without the system's code page, so that a Japanese name arrives as it
// was given. Build a path from a std::string only through them: a
// std::filesystem::path made straight from a std::string is widened byte by
// byte on Windows.
#include <filesystem>
#include <string>
#include <string_view>

namespace orbel {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

std::filesystem::path PathFromText(std::u16string_view text);
std::u16string PathToText(const std::filesystem::path& path);

// The native path of a local "file:" URL's path, percent-decoded to bytes:
// those bytes on POSIX; on Windows their UTF-8 read as UTF-16, with the
// slash before a drive letter dropped ("/C:/a" is C:\a).
std::filesystem::path PathFromFileUrl(std::string_view bytes);

// The folder of the running program's executable.
std::filesystem::path ExecutableFolder();

}  // namespace orbel

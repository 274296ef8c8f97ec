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

#include "AnsiText.h"

namespace orbel {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

std::filesystem::path PathFromText(std::u16string_view text);
std::u16string PathToText(const std::filesystem::path& path);

// An entry of a saved file list, a line of a line list: on Windows the
// name in code page 932, as programs there write lists in the system's
// Japanese code page; on POSIX, whose names are bytes, the name's own bytes,
// carried as the line's bytes and never decoded. Throws EEncodingError for
// a Windows name code page 932 cannot hold.
std::filesystem::path PathFromListEntry(TAnsiView entry);
TAnsiText ListEntryFromPath(const std::filesystem::path& path);

// The native path of a local "file:" URL's path, percent-decoded to bytes:
// those bytes on POSIX; on Windows their UTF-8 read as UTF-16, with the
// slash before a drive letter dropped ("/C:/a" is C:\a).
std::filesystem::path PathFromFileUrl(std::string_view bytes);

// The folder of the running program's executable.
std::filesystem::path ExecutableFolder();

}  // namespace orbel

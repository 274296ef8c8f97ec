#pragma once
// What a personality's file was saved as, guessed from its first bytes: the
// engine reads code page 932 only, and an editor's other encodings are
// named once for the file rather than byte by byte.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace orbel::check {

enum class TFileEncoding { Cp932, Utf8, Utf16Le, Utf16Be };

// The bytes looked at: the start of a file, `cut` when the file goes on
// after them.
TFileEncoding GuessEncoding(std::string_view start, bool cut);

// From the file's first 64 KiB; code page 932 when it cannot be opened
// (its reader then says so).
TFileEncoding GuessFileEncoding(const std::filesystem::path& path);

// Where the bytes stop being whole characters of UTF-8: before a
// character among the last three bytes that they do not finish.
size_t Utf8CompleteEnd(std::string_view bytes);

// How the message names the encoding.
std::string_view EncodingName(TFileEncoding encoding);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace orbel::check

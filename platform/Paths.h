#pragma once
// Path rules. Names read from a personality's files are Windows names in
// decoded code page 932 text: a backslash (or a slash) delimits folders and a
// drive colon ends the folder part. Working on the decoded text keeps a
// double-byte character whose second byte is 0x5C whole. Native paths (from a
// dialog, the executable's folder) stay std::filesystem paths.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/NativePath.h"  // ExecutableFolder
#include "text/AnsiText.h"

namespace orbel {

bool IsWindowsDelimiter(char16_t c);

// Replaces the extension (from the last full stop after the last delimiter
// and drive colon), or appends it when there is none. `extension` includes
// its full stop.
std::u16string ChangeFileExt(std::u16string_view name, std::u16string_view extension);
std::filesystem::path ChangeFileExt(const std::filesystem::path& path, std::string_view extension);

// Drops one final delimiter, if there is one.
std::u16string ExcludeTrailingDelimiter(std::u16string_view name);

// The same two rules on a name in ANSI text, decided on its
// characters: the result keeps the name's own bytes, where decoding and
// encoding again would give a character with two codes its preferred one.
TAnsiText ChangeAnsiFileExt(TAnsiView name, TAnsiView extension);
TAnsiText ExcludeAnsiTrailingDelimiter(TAnsiView name);

// True when a Windows name would leave the folder it is put under: it starts
// with a delimiter, has a drive letter or has a ".." component.
bool EscapesFolder(std::u16string_view name);

// Puts a Windows name under a native folder. Every component is taken as
// relative (repeated delimiters count as one, as in Windows); a final
// delimiter stays, so the result names a folder.
std::filesystem::path AppendWindowsName(const std::filesystem::path& folder, std::u16string_view name);

// The file a Windows name means when the exact path under `folder` is
// missing: each missing component is replaced by the one entry of its folder
// whose name differs only in letter case. Without exactly one such entry the
// exact path comes back unchanged. An empty folder is the current one.
std::filesystem::path ResolveLetterCase(const std::filesystem::path& folder, const std::filesystem::path& relative);

}  // namespace orbel

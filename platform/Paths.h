#pragma once
// Path rules. Names read from a personality's files are Windows names in
// decoded code page 932 text: a backslash (or a slash) delimits folders and a
// drive colon ends the folder part. Working on the decoded text keeps a
// double-byte character whose second byte is 0x5C whole. Native paths (from a
// dialog, the executable's folder) stay std::filesystem paths.
#include <filesystem>
#include <string>
#include <string_view>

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

// Why Windows could not create a name: a character its names may not hold
// (\ / : * ? " < > |), a control character, a device name that every
// folder holds already (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-COM9,
// LPT1-LPT9, also with an extension: aux.txt), or a final full stop or
// space, which Windows drops. Names made here are read by the engine on
// Windows, so the rule holds on every system.
enum class TWindowsNameFault { None, Character, ControlCharacter, DeviceName, TrailingDotOrSpace };
struct TWindowsNameCheck {
    TWindowsNameFault fault = TWindowsNameFault::None;
    std::u16string part;  // the character or the device name at fault
};
// One name, without folders: a delimiter in it is a character at fault.
TWindowsNameCheck CheckWindowsComponent(std::u16string_view component);
// Each component of a name split at both delimiters; empty components
// (repeated delimiters) and "." are no names and pass.
TWindowsNameCheck CheckWindowsName(std::u16string_view name);

// A Windows name as Windows compares it: components split at both
// delimiters, empty ones and "." dropped, letter case folded. Two names with
// one key are one file on Windows.
std::u16string WindowsNameKey(std::u16string_view name);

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

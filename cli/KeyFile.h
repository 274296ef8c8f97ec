#pragma once
// A user key given on the command line as a key file.
#include <cstdint>
#include <string>

#include "text/AnsiText.h"

namespace orbel::cli {

// The longest key line taken, from a file or typed; a longer one is not a
// key someone typed.
inline constexpr std::uintmax_t kKeyLimit = 4096;

// The key is the first line of the file (UTF-8; "-" for standard input),
// in code page 932, without a UTF-8 byte-order mark at its start. Only that
// line is read. A file without any line gives
// no key, which is a usage error; a key with a character code page 932
// lacks is refused (ECryptRefused).
TAnsiText ReadKeyFile(const std::string& name);

}  // namespace orbel::cli

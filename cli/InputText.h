#pragma once
// Reading the whole of a file named on the command line, or of standard input.
#include <string>

namespace orbel::cli {

// The bytes of the file, or of standard input for "-" or no name.
// Throws EFOpenError for a file that cannot be read.
std::string ReadInput(const std::string* name);

}  // namespace orbel::cli

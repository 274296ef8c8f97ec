#include "platform/Terminal.h"

namespace orbel {

// A POSIX terminal hands the program the bytes typed, in the terminal's own
// encoding; they are read from standard input as they come.
TConsoleLine ReadConsoleLine(std::string& line, std::size_t /*limit*/) {
    line.clear();
    return TConsoleLine::StdinIsBytes;
}

}  // namespace orbel

#pragma once
// The wording of the general error report: the error's message, with a full
// stop appended when its last character sorts after the full stop (so a
// message ending in a Japanese character gains an ASCII full stop).
#include <string>

namespace orbel {

std::string GeneralErrorText(const std::string& message);

}  // namespace orbel

#pragma once
#include <string>
#include <vector>

#include "Crypt.h"

namespace orbel::cli {

// orbel encrypt|decrypt [--key-file FILE] [--list LIST_FILE] [FILE ...]
int CryptCommand(CryptMode mode, const std::vector<std::string>& args);

}  // namespace orbel::cli

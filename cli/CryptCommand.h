#pragma once
#include <string>
#include <vector>

#include "Arguments.h"
#include "Crypt.h"

namespace orbel::cli {

extern const TCommandSpec kEncryptSpec;
extern const TCommandSpec kDecryptSpec;

int CryptCommand(CryptMode mode, const std::vector<std::string>& args);

}  // namespace orbel::cli

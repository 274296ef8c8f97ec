/*
 * Declares the encrypt and decrypt commands: their usage texts and one runner chosen by mode.
 */
#pragma once
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "core/Crypt.h"

namespace orbel::cli {

extern const TCommandUsage kEncryptUsage;
extern const TCommandUsage kDecryptUsage;

int CryptCommand(TCryptMode mode, const std::vector<std::string>& args);

}  // namespace orbel::cli

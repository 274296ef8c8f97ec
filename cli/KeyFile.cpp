#include "KeyFile.h"

#include "Arguments.h"
#include "CliTexts.h"
#include "CryptBatch.h"
#include "InputText.h"
#include "Unicode.h"

namespace orbel::cli {

TAnsiText ReadKeyFile(const std::string& name) {
    TInputLines input(&name, kKeyLimit, false);
    std::string line;
    if (!input.Next(line)) throw EUsage(std::string(kNoKeyText));
    return CryptKeyBytes(Utf8ToUtf16(line));
}

}  // namespace orbel::cli

#include "cli/KeyFile.h"

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/InputText.h"
#include "core/CryptBatch.h"
#include "text/Unicode.h"

namespace orbel::cli {

TAnsiText ReadKeyFile(const std::string& name) {
    TInputLines input(&name, kKeyLimit, TNulByte::PartOfLine);
    std::string line;
    if (!input.Next(line)) throw EUsage(std::string(kNoKeyText));
    return CryptKeyBytes(Utf8ToUtf16(line));
}

}  // namespace orbel::cli

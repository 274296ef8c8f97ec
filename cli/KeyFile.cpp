#include "cli/KeyFile.h"

#include "cli/Arguments.h"
#include "cli/CliTexts.h"
#include "cli/InputText.h"
#include "encrypt/CryptBatch.h"
#include "text/Unicode.h"

namespace orbel::cli {

TAnsiText ReadKeyFile(const std::string& name) {
    TInputLines input(&name, kKeyLimit, TNulByte::PartOfLine);
    std::string line;
    if (!input.Next(line)) throw EUsage(std::string(kNoKeyText));
    // An editor's UTF-8 byte-order mark is no part of the key (code page
    // 932 has no such character, so no key could hold it).
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    return CryptKeyBytes(Utf8ToUtf16(line));
}

}  // namespace orbel::cli

/*
 * Builds the key a name is compared by and decides whether two names are one file: by device and
 * file number when both have an identity, otherwise by their folded keys.
 */
#include "platform/SameName.h"

#include <optional>
#include <system_error>

#include "platform/FileIdentity.h"

namespace fs = std::filesystem;

namespace orbel {

fs::path NameKey(const fs::path& path) {
    std::error_code ec;
    // An error left in ec falls back to the lexical normal form of the name as given, so a key is
    // always produced.
    fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return FoldNameCase(ec ? path.lexically_normal() : key);
}

TSameness SamenessOf(const fs::path& path) {
    return {IdentityOf(path), NameKey(path)};
}

bool SameFile(const TSameness& a, const TSameness& b) {
    if (a.identity && b.identity)
        return a.identity->device == b.identity->device && a.identity->fileNumber == b.identity->fileNumber;
    return a.key == b.key;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    return SameFile(SamenessOf(a), SamenessOf(b));
}

}  // namespace orbel

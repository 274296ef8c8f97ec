#include "platform/SameName.h"

#include <optional>
#include <system_error>

#include "platform/FileIdentity.h"

namespace fs = std::filesystem;

namespace orbel {

fs::path NameKey(const fs::path& path) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return FoldNameCase(ec ? path.lexically_normal() : key);
}

bool SameFile(const fs::path& a, const fs::path& b) {
    const std::optional<TFileIdentity> first = IdentityOf(a);
    const std::optional<TFileIdentity> second = IdentityOf(b);
    if (first && second) return first->device == second->device && first->fileNumber == second->fileNumber;
    return NameKey(a) == NameKey(b);
}

}  // namespace orbel

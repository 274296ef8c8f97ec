#include "platform/HeldFolderName.h"

namespace fs = std::filesystem;

namespace orbel {

// Held without sharing deletion, the folder cannot be renamed or replaced.
fs::path NameOfHeldFolder(const TFolderHandle& folder) {
    return folder.Path().empty() ? fs::path(".") : folder.Path();
}

}  // namespace orbel

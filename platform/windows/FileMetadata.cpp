// Windows keeps a file's access rights in its security descriptor, which a
// new file takes from its folder (see FileSystem.cpp); what can keep a file
// from being replaced is its sharing.
#include "platform/FileMetadata.h"

#include <windows.h>

namespace orbel {

bool CopyExtendedAttributes(const std::filesystem::path& /*model*/, std::intptr_t /*handle*/) {
    return true;
}

// Replacing a file takes the right to delete it, and a file that any other
// handle has open cannot be renamed over, whatever sharing that handle
// grants (deletion included): asked without sharing anything, the open fails
// while any program holds it.
TReplaceBlocker ReplaceBlockerOf(const std::filesystem::path& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return TReplaceBlocker::None;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? TReplaceBlocker::InUse : TReplaceBlocker::None;
}

}  // namespace orbel

// Windows keeps a file's access rights in its security descriptor, which a
// new file takes from its folder (see FileSystem.cpp); what can keep a file
// from being replaced is its sharing.
#include "platform/FileMetadata.h"

#include <windows.h>

namespace orbel {

bool CopyExtendedAttributes(const std::filesystem::path&, std::intptr_t) {
    return true;
}

// Replacing a file takes the right to delete it, which a program holding it
// open without sharing deletion denies to every other handle.
TReplaceBlocker ReplaceBlockerOf(const std::filesystem::path& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
        return TReplaceBlocker::None;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION ? TReplaceBlocker::InUse : TReplaceBlocker::None;
}

}  // namespace orbel

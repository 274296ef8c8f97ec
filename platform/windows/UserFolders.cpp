#include "platform/UserFolders.h"

// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include <random>
#include <string>

namespace fs = std::filesystem;

namespace orbel {

// The roaming application data folder, where Windows programs keep their
// settings.
std::optional<fs::path> UserConfigFolder() {
    wchar_t* folder = nullptr;
    std::optional<fs::path> result;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK) result = fs::path(folder);
    ::CoTaskMemFree(folder);
    return result;
}

// Windows grants file creation by access lists the attributes do not show,
// so the test creates a file there, which is deleted when closed.
bool IsWritableFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    const fs::path probe = folder / (L"orbel-" + std::to_wstring(std::random_device{}()) + L".tmp");
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

}  // namespace orbel

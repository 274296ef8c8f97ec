/*
 * Locates the user's configuration folder: XDG_CONFIG_HOME, else .config under the home folder,
 * which comes from HOME or the effective user's password entry. Only absolute values count, and
 * nullopt means none was found. IsWritableFolder checks a folder for writing and entering with the
 * effective ids.
 */
#include "platform/UserFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace orbel {

namespace {

std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;  // the base directory rules ignore relative values
    return path;
}

std::optional<fs::path> HomeFolder() {
    if (auto home = AbsoluteFromEnvironment("HOME")) return home;
    const passwd* user = ::getpwuid(::geteuid());
    // A password entry whose folder is missing or not absolute counts as no home.
    if (user == nullptr || user->pw_dir == nullptr || *user->pw_dir != '/') return std::nullopt;
    return fs::path(user->pw_dir);
}

}  // namespace

std::optional<fs::path> UserConfigFolder() {
    if (auto config = AbsoluteFromEnvironment("XDG_CONFIG_HOME")) return config;
    if (auto home = HomeFolder()) return *home / ".config";
    return std::nullopt;
}

bool IsWritableFolder(const fs::path& folder) {
    std::error_code ec;
    // With the effective ids, as the program will create its files.
    return fs::is_directory(folder, ec) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace orbel

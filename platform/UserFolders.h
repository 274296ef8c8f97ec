#pragma once
// The user's folders and the permission test that differ between systems;
// each system has its own implementation file.
#include <filesystem>
#include <optional>

namespace orbel {

// Where the user's configuration files belong, or nothing when the system
// names no such folder (no home folder).
std::optional<std::filesystem::path> UserConfigFolder();

// True when the running program may create files in the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace orbel
